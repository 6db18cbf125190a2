"""scripts/install-deps.sh and scripts/as-root.sh on a made-up machine: a
PATH of stand-ins for id, dpkg-query, sudo and apt-get that record how they
were called, and nothing else of the system's but the shell's own tools.

Run as: install_deps_test.py SCRIPTS-DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = None

# The real tools that the two scripts use, linked into the made-up PATH.
REAL_TOOLS = ("bash", "env", "dirname", "grep", "cat")

# Each stand-in appends its arguments as one line to calls.log. dpkg-query
# says "installed" for every package but those in $MISSING.
STAND_INS = {
    "id": 'echo "$0 $*" >>"$LOG"; echo "$USER_ID"',
    "dpkg-query": 'case " $MISSING " in *" ${@: -1} "*) exit 1 ;; esac\n'
                  'printf "install ok installed"',
    "sudo": 'echo "sudo $*" >>"$LOG"; [ "$SUDO_WORKS" = 1 ] && exec "$@"; exit 1',
    "apt-get": 'echo "apt-get $*" >>"$LOG"',
}


class InstallDepsTest(unittest.TestCase):
    def run_script(self, *arguments, missing=(), user_id=1000, sudo=None, script="install-deps.sh"):
        """Runs the script with `missing` packages, as `user_id`, with sudo
        absent (None), working (True) or refusing (False). Its exit status,
        standard output, standard error, and the calls of apt-get and sudo."""
        with tempfile.TemporaryDirectory() as scratch:
            bin_dir = os.path.join(scratch, "bin")
            os.mkdir(bin_dir)
            for tool in REAL_TOOLS:
                os.symlink(shutil.which(tool), os.path.join(bin_dir, tool))
            for name, body in STAND_INS.items():
                if name == "sudo" and sudo is None:
                    continue
                path = os.path.join(bin_dir, name)
                with open(path, "w") as f:
                    f.write("#!" + shutil.which("bash") + "\n" + body + "\n")
                os.chmod(path, 0o755)
            log = os.path.join(scratch, "calls.log")
            open(log, "w").close()
            environment = {"PATH": bin_dir, "LOG": log, "MISSING": " ".join(missing),
                           "USER_ID": str(user_id), "SUDO_WORKS": "1" if sudo else "0"}
            run = subprocess.run([os.path.join(SCRIPTS, script), *arguments], env=environment,
                                 capture_output=True, text=True, timeout=60)
            with open(log) as f:
                calls = [line.rstrip("\n") for line in f if not line.startswith(bin_dir + "/id")]
        return run.returncode, run.stdout, run.stderr, calls

    def test_nothing_missing_installs_nothing(self):
        for sudo in (None, True):
            self.assertEqual(self.run_script(sudo=sudo), (0, "", "", []))

    def test_missing_packages_are_installed_as_root_or_through_sudo(self):
        install = ("apt-get install -y -qq --no-install-recommends tmux lintian")
        for user_id, sudo, calls in [
                (0, None, ["apt-get update -qq", install]),
                (1000, True, ["sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq",
                              "apt-get update -qq",
                              "sudo env DEBIAN_FRONTEND=noninteractive " + install, install])]:
            with self.subTest(user_id=user_id):
                status, out, err, made = self.run_script(
                    "--tests", missing=("tmux", "lintian"), user_id=user_id, sudo=sudo)
                self.assertEqual((status, out, err), (0, "Installing: tmux lintian\n", ""))
                self.assertEqual(made, calls)

    def test_a_user_who_cannot_install_is_told_in_one_line_what_to_ask_for(self):
        # Without sudo nothing is tried; with a sudo that refuses, the attempt fails.
        for sudo, reason, calls in [
                (None, "missing packages, and no sudo to install them", []),
                (False, "the packages could not be installed",
                 ["sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq"])]:
            with self.subTest(sudo=sudo):
                status, _, err, made = self.run_script(missing=("cmake", "libcue-dev"), sudo=sudo)
                self.assertEqual(status, 1)
                self.assertEqual(err.splitlines()[-1:], [
                    f"{SCRIPTS}/install-deps.sh: {reason}: cmake libcue-dev; an administrator"
                    " installs them with: apt-get install --no-install-recommends cmake libcue-dev"])
                self.assertEqual(made, calls)

    def test_as_root_without_root_or_sudo_names_the_command(self):
        status, out, err, calls = self.run_script("apt-get", "install", "-y", "x.deb",
                                                  script="as-root.sh")
        self.assertEqual((status, out, calls), (1, "", []))
        self.assertEqual(err, f"{SCRIPTS}/as-root.sh: this needs root, and there is no sudo here;"
                              " an administrator runs as root: apt-get install -y x.deb\n")

    def test_an_unknown_option_is_refused(self):
        status, _, err, calls = self.run_script("--all")
        self.assertEqual((status, calls), (2, []))
        self.assertIn("usage:", err)


if __name__ == "__main__":
    SCRIPTS = os.path.abspath(sys.argv.pop(1))
    unittest.main()
