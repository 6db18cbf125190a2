"""What a test can tell about a process it did not start itself.

    ended(pid)    whether the process has exited: gone, or a zombie that no
                  parent has reaped yet (as after its terminal went away)
"""


def ended(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except (FileNotFoundError, ProcessLookupError):  # gone, also while being read
        return True
