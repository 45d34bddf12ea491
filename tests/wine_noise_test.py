"""What the whole-run checks take out of a Windows run's standard error:
Wine's own line about a thread it skipped, and nothing else."""

import unittest

from whole_run_test import without_wine_noise

THREAD_LINE = b"00cc:err:module:alloc_tls_slot NtQueryInformationThread failed.\n"
MESSAGE = b"numbers_frequency: cannot write numbers.txt: Permission denied\r\n"


class WithoutWineNoise(unittest.TestCase):
    def test_only_the_skipped_thread_line_is_taken_out(self):
        cases = [
            ("the thread line", THREAD_LINE, b""),
            ("the thread line of another thread, twice", THREAD_LINE + b"0024" + THREAD_LINE[4:], b""),
            ("a message after the thread line", THREAD_LINE + MESSAGE, MESSAGE),
            ("a message before the thread line", MESSAGE + THREAD_LINE, MESSAGE),
            ("a missing DLL", b"0024:err:module:import_dll Library libstdc++-6.dll (which is needed by "
             b"L\"Z:\\\\build\\\\numbers_frequency.exe\") not found\n", None),
            ("another error of Wine's", b"00cc:err:module:alloc_tls_slot out of memory\n", None),
            ("the thread line not at a line's start", b"x" + THREAD_LINE, None),
            ("the thread line without its line end", THREAD_LINE[:-1], None),
            ("a table row", b"    7    1\r\n", None),
            ("the program's message", MESSAGE, None),
        ]
        for name, written, kept in cases:
            with self.subTest(name):
                self.assertEqual(without_wine_noise(written), written if kept is None else kept)


if __name__ == "__main__":
    unittest.main()
