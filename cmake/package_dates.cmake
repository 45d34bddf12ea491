# Read by CPack before it packs: every date in a package is taken from
# SOURCE_DATE_EPOCH, which is set here to the time the sources are dated
# from when the caller sets none.
include(${CPACK_NUMBERS_FREQUENCY_SOURCE_DIR}/cmake/source_date.cmake)
numbers_frequency_source_date(epoch ${CPACK_NUMBERS_FREQUENCY_SOURCE_DIR})
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
