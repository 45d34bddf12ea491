"""Checks what a Windows user meets in numbers_frequency.exe, from the file.

Usage: check_windows_executable.py --version X.Y.Z --description TEXT --machine x86|x64
                                   --c-runtime msvcrt|ucrt [--static] [--max-bytes N] PROGRAM

Reads the PE headers, the import table and the resources of PROGRAM with pefile
and checks that it is a console program for the given machine (a PE32 for x86,
a PE32+ for x64) and for Windows Vista (6.0) or later, that it takes its C
library from the given C runtime alone (msvcrt.dll, or the UCRT's
api-ms-win-crt-*.dll or ucrtbase.dll), that Windows may load it at a random
address (DYNAMIC_BASE, with relocations to do it) with a stack and heap that
cannot run code (NX_COMPAT), marked terminal-server aware, with no build time
in its header; with --static, that it imports only DLLs every Windows has (the
UCRT's from Windows 10 on, and through an update before); with --max-bytes,
that it is no larger than N bytes; that its version resource names the program
and the given version; and that its manifest runs it as the invoking user and
declares Windows Vista to 11.
"""

import argparse
import os
import sys
import xml.etree.ElementTree as ElementTree

import pefile

from check_outcome import finish

SYSTEM_DLLS = {"kernel32.dll", "advapi32.dll"}
MACHINES = {"x86": ("IMAGE_FILE_MACHINE_I386", pefile.OPTIONAL_HEADER_MAGIC_PE, "a 32-bit x86"),
            "x64": ("IMAGE_FILE_MACHINE_AMD64", pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS, "a 64-bit x86")}


def c_runtime_of(dll):
    """Which C runtime a DLL belongs to, or None."""
    if dll == "msvcrt.dll":
        return "msvcrt"
    if dll == "ucrtbase.dll" or dll.startswith("api-ms-win-crt-"):
        return "ucrt"
    return None
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  # Windows Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
}
# The oldest Windows the manifest names, and the first to have everything
# the program imports (GetTickCount64 among them).
WINDOWS_VISTA = (6, 0)
DLL_FLAGS = ["IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE", "IMAGE_DLLCHARACTERISTICS_NX_COMPAT",
             "IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE"]
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"


def resources(exe, wanted_type):
    """The data of every resource of the given numbered type."""
    if not hasattr(exe, "DIRECTORY_ENTRY_RESOURCE"):
        return []

    def leaves(directory):
        for entry in directory.entries:
            if hasattr(entry, "directory"):
                yield from leaves(entry.directory)
            else:
                yield exe.get_data(entry.data.struct.OffsetToData, entry.data.struct.Size)

    found = []
    for entry in exe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == wanted_type:
            found.extend(leaves(entry.directory))
    return found


def version_strings(exe):
    """The fixed file and product versions and the string table's values, or
    None if there is not exactly one version resource."""
    if len(getattr(exe, "VS_FIXEDFILEINFO", [])) != 1:
        return None
    fixed = exe.VS_FIXEDFILEINFO[0]

    def quad(ms, ls):
        return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

    strings = {}
    for info in getattr(exe, "FileInfo", []):
        for block in info:
            for table in getattr(block, "StringTable", []):
                strings.update({key.decode("utf-8"): value.decode("utf-8")
                                for key, value in table.entries.items()})
    return (quad(fixed.FileVersionMS, fixed.FileVersionLS),
            quad(fixed.ProductVersionMS, fixed.ProductVersionLS), strings)


def problems(program, version, description, machine, c_runtime, static, max_bytes):
    found = []
    exe = pefile.PE(program)
    optional = exe.OPTIONAL_HEADER
    machine_type, magic, kind = MACHINES[machine]
    if (exe.FILE_HEADER.Machine != pefile.MACHINE_TYPE[machine_type] or optional.Magic != magic
            or optional.Subsystem != pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"]):
        found.append("not %s console program" % kind)
    for name, major, minor in (
            ("OS", optional.MajorOperatingSystemVersion, optional.MinorOperatingSystemVersion),
            ("subsystem", optional.MajorSubsystemVersion, optional.MinorSubsystemVersion)):
        if (major, minor) != WINDOWS_VISTA:
            found.append("%s version %d.%d, not %d.%d" % ((name, major, minor) + WINDOWS_VISTA))
    if exe.FILE_HEADER.TimeDateStamp != 0:
        found.append("the header holds a build time (%d)" % exe.FILE_HEADER.TimeDateStamp)
    for flag in DLL_FLAGS:
        if not getattr(optional, flag):
            found.append("not marked " + flag.replace("IMAGE_DLLCHARACTERISTICS_", ""))
    relocations = optional.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]]
    if exe.FILE_HEADER.IMAGE_FILE_RELOCS_STRIPPED or relocations.Size == 0 \
            or b".reloc" not in [section.Name.rstrip(b"\0") for section in exe.sections]:
        found.append("no relocations, so Windows cannot move it")

    imports = [entry.dll.decode("ascii").lower() for entry in getattr(exe, "DIRECTORY_ENTRY_IMPORT", [])]
    if not imports:
        found.append("imports nothing, which no real program does")
    runtimes = {c_runtime_of(dll) for dll in imports} - {None}
    if runtimes != {c_runtime}:
        found.append("takes its C library from %s, not from %s alone" % (sorted(runtimes) or "nothing", c_runtime))
    for dll in imports:
        if static and dll not in SYSTEM_DLLS and c_runtime_of(dll) is None:
            found.append("imports %s, which a clean Windows lacks" % dll)
    size = os.path.getsize(program)
    if max_bytes is not None and size > max_bytes:
        found.append("%d bytes, more than %d" % (size, max_bytes))

    versions = version_strings(exe)
    if versions is None:
        found.append("not one version resource")
    else:
        file_version, product_version, strings = versions
        for name, value in (("fixed file version", file_version), ("fixed product version", product_version)):
            if value != version + ".0":
                found.append("%s is %s, not %s.0" % (name, value, version))
        expected = {"FileDescription": description, "FileVersion": version, "ProductVersion": version,
                    "ProductName": "numbers_frequency", "InternalName": "numbers_frequency",
                    "OriginalFilename": "numbers_frequency.exe"}
        for name, value in expected.items():
            if strings.get(name) != value:
                found.append("%s is %r, not %r" % (name, strings.get(name), value))

    manifests = resources(exe, pefile.RESOURCE_TYPE["RT_MANIFEST"])
    if len(manifests) != 1:
        found.append("%d manifests, not one" % len(manifests))
    else:
        manifest = ElementTree.fromstring(manifests[0])
        levels = [e.get("level") for e in manifest.iter(ASM_V3 + "requestedExecutionLevel")]
        if levels != ["asInvoker"]:
            found.append("requested execution levels %s, not asInvoker alone" % levels)
        systems = {e.get("Id").lower() for e in manifest.iter(COMPATIBILITY + "supportedOS")}
        if systems != SUPPORTED_OS:
            found.append("declares the systems %s" % sorted(systems))
    return found, imports


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True)
    parser.add_argument("--description", required=True)
    parser.add_argument("--machine", choices=sorted(MACHINES), required=True)
    parser.add_argument("--c-runtime", choices=["msvcrt", "ucrt"], required=True)
    parser.add_argument("--static", action="store_true")
    parser.add_argument("--max-bytes", type=int)
    parser.add_argument("program")
    args = parser.parse_args()
    found, imports = problems(args.program, args.version, args.description, args.machine, args.c_runtime,
                              args.static, args.max_bytes)
    flags = ", ".join(flag.replace("IMAGE_DLLCHARACTERISTICS_", "") for flag in DLL_FLAGS)
    return finish(args.program, found, "%s console program for Windows %d.%d, version %s, manifest, %s, .reloc; "
                  "imports %s; %d bytes"
                  % ((MACHINES[args.machine][2],) + WINDOWS_VISTA
                     + (args.version, flags, ", ".join(imports), os.path.getsize(args.program))))


if __name__ == "__main__":
    sys.exit(main())
