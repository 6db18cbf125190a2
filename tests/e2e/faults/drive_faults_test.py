"""The real program on a drive that refuses writes: a read-only directory
and a full disk. Each gives its report, and what was on the drive before
stays as it was.

The drive is a directory mounted in a mount namespace of the program's own
(unshare -m, or -r -m where only user namespaces are allowed), so nothing
is left mounted on the machine; where neither works the tests are skipped.

Run as: drive_faults_test.py PATH-OF-cassette-label
"""

import os
import subprocess
import tempfile
import unittest

from e2e_runner import ProgramTest, golden, main
from label_dialogue import (MENU, create_label, label_answers, label_file, print_label, to_menu,
                            wait_for_report)

# Shell commands that make the directory "$1" the faulty drive.
READ_ONLY = 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1"'
# Two pages, one of them taken: room for one small label file.
FULL_AFTER_ONE_FILE = ('page=$(getconf PAGESIZE) && mount -t tmpfs -o size=$((2 * page)) tmpfs'
                       ' "$1" && head -c "$page" /dev/zero > "$1/FILLER"')
# In the namespace: the drive made, the program run in it, the label files
# copied out to "$3" before the namespace goes.
RUN_ON_DRIVE = ('{mount} && cd "$1" && "$2"; status=$?; cp "$1"/*.lbl "$3"/ 2>/dev/null;'
                ' exit $status')

OLD_LABEL = label_file([b"OLDTAPE", b" 1. Alpha ", b"", b"", b"", b"", b"", b"", b"", b"B"])
NEW_LABEL = label_answers("NEWTAPE", titles=["Gamma"])


def namespace_command():
    """The unshare command that may mount here, or None."""
    with tempfile.TemporaryDirectory() as probe:
        for command in (["unshare", "-m"], ["unshare", "-r", "-m"]):
            try:
                mounted = subprocess.run([*command, "mount", "-t", "tmpfs", "tmpfs", probe],
                                         capture_output=True)
            except FileNotFoundError:
                return None
            if mounted.returncode == 0:
                return command
    return None


UNSHARE = namespace_command()


@unittest.skipIf(UNSHARE is None, "no mount namespace can be made here (unshare -m as root, "
                 "or unshare -r -m with user namespaces)")
class DriveFaultsTest(ProgramTest):
    def start_on_drive(self, mount, files=None):
        """The program with its working directory on a drive made by the
        shell command `mount`, holding `files` {name: bytes} beforehand."""
        scratch = tempfile.TemporaryDirectory(prefix="cassette-drive-")
        self.addCleanup(scratch.cleanup)
        drive, kept = (os.path.join(scratch.name, name) for name in ("drive", "kept"))
        os.mkdir(drive)
        os.mkdir(kept)
        for name, data in (files or {}).items():
            with open(os.path.join(drive, name), "wb") as f:
                f.write(data)
        script = RUN_ON_DRIVE.format(mount=mount)
        tmux = self.start([*UNSHARE, "sh", "-c", script, "sh", drive, self.program, kept],
                          printer=os.path.join(kept, "labels.prn"))
        return tmux, kept

    def read(self, directory, name):
        with open(os.path.join(directory, name), "rb") as f:
            return f.read()

    def test_a_read_only_directory_prints_and_refuses_a_new_label(self):
        tmux, kept = self.start_on_drive(READ_ONLY, {"OLDTAPE.lbl": OLD_LABEL})
        to_menu(tmux)
        print_label(tmux, "OLDTAPE", 1)
        tmux.wait_for(MENU)
        # Over the saved label: the file is opened once the name is typed.
        create_label(tmux, "OLDTAPE", NEW_LABEL[:1])
        wait_for_report(tmux, "Disk Write Protect")

        self.assertEqual(tmux.wait_for_exit(), 0)
        self.assertEqual(self.read(kept, "OLDTAPE.lbl"), OLD_LABEL)
        printed = self.read(kept, "labels.prn")
        self.assertTrue(printed.startswith(golden("job_prefix.prn")), printed)
        self.assertTrue(printed.endswith(b"\x0c"), printed)
        self.assertIn(b"OLDTAPE", printed)

    def test_a_full_disk_keeps_the_labels_saved_before(self):
        tmux, kept = self.start_on_drive(FULL_AFTER_ONE_FILE)
        to_menu(tmux)
        create_label(tmux, "OLDTAPE", label_answers("OLDTAPE", titles=["Alpha"], side="B"))
        tmux.wait_for(MENU)
        create_label(tmux, "NEWTAPE", NEW_LABEL)
        wait_for_report(tmux, "Disk full")

        self.assertEqual(tmux.wait_for_exit(), 0)
        self.assertEqual(self.read(kept, "OLDTAPE.lbl"), OLD_LABEL)
        # No record of the new file found room, nor did its end mark.
        self.assertEqual(self.read(kept, "NEWTAPE.lbl"), b"")


if __name__ == "__main__":
    main()
