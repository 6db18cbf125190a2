"""What a test can tell about a process it did not start itself.

    ended(pid)    whether the process has exited: gone, or a zombie that no
                  parent has reaped yet (as after its terminal went away)
    recording_pid(command)
                  a spooler port whose command first leaves its process id
                  in the file PID_FILE of its working directory, then runs
                  COMMAND, which ends by becoming one program (exec)
    end_recorded(directory)
                  kills the process whose id such a command left in DIRECTORY,
                  if it still runs: a spooler outlives the program that
                  started it
"""

import os
import signal

PID_FILE = "spooler.pid"


def ended(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except (FileNotFoundError, ProcessLookupError):  # gone, also while being read
        return True


def recording_pid(command):
    return f"|echo $$ >{PID_FILE}; {command}"


def end_recorded(directory):
    try:
        with open(os.path.join(directory, PID_FILE)) as f:
            pid = int(f.read())
    except (OSError, ValueError):
        return
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
