"""The real program printing through a spooler port, for the spooler tests.

    session(program, port)            a TmuxSession (not yet started) of the
                                      program with CASSETTE_LABEL_LPT1=port,
                                      its standard error kept in the file
                                      `stderr` of its working directory
    stderr_of(tmux)                   that file's text
    label_ready(tmux)                 the title screens and the MIXTAPE label,
                                      up to the menu
    print_request(tmux, copies)       menu 2 for MIXTAPE, up to the menu again
    captured_requests(program, copies_list)
                                      what a capture file receives for those
                                      requests, one bytes object for each
"""

import os

from label_dialogue import MENU, MIXTAPE_ANSWERS, create_label, print_label, to_menu
from tmux_harness import TmuxSession


def session(program, port):
    # Only the program's standard error goes to the file, so that what it
    # prints there after the run can be read.
    return TmuxSession(["sh", "-c", 'exec "$0" 2>stderr', program],
                       env={"CASSETTE_LABEL_LPT1": port})


def stderr_of(tmux):
    with open(os.path.join(tmux.workdir, "stderr")) as f:
        return f.read()


def label_ready(tmux):
    to_menu(tmux)
    create_label(tmux, "MIXTAPE", MIXTAPE_ANSWERS)
    tmux.wait_for(MENU)


def print_request(tmux, copies):
    print_label(tmux, "MIXTAPE", copies)
    tmux.wait_for(MENU)


def captured_requests(program, copies_list):
    with TmuxSession([program], env={"CASSETTE_LABEL_LPT1": "labels.prn"}) as tmux:
        label_ready(tmux)
        capture = os.path.join(tmux.workdir, "labels.prn")
        requests = []
        for copies in copies_list:
            before = os.path.getsize(capture) if os.path.exists(capture) else 0
            print_request(tmux, copies)
            with open(capture, "rb") as f:
                requests.append(f.read()[before:])
        tmux.send_keys("3")
        assert tmux.wait_for_exit() == 0
    return requests
