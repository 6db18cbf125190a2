"""What the spooler scripts share: a session of the program on a spooler
port whose standard error is kept, and the MIXTAPE label's print requests.

    SpoolerTest, an e2e_runner.ProgramTest:
        start_spooled(port)      the program on CASSETTE_LABEL_LPT1=port,
                                 started and led to the menu with the MIXTAPE
                                 label saved; its standard error goes to the
                                 file `stderr` of its working directory
        stderr_of(tmux)          that file's text
    print_request(tmux, copies)  menu 2 for MIXTAPE, up to the menu again
    request(copies)              what a capture file receives for one print
                                 request of that many copies
"""

from e2e_runner import ProgramTest, golden
from label_dialogue import MENU, MIXTAPE_ANSWERS, create_label, print_label

JOB_PREFIX = golden("job_prefix.prn")
COPY = golden("mixtape.prn").removeprefix(JOB_PREFIX)


def request(copies):
    return JOB_PREFIX + COPY * copies


def print_request(tmux, copies):
    print_label(tmux, "MIXTAPE", copies)
    tmux.wait_for(MENU)


class SpoolerTest(ProgramTest):
    def start_spooled(self, port):
        # Only the program's standard error goes to the file, so that what it
        # prints there after the run can be read.
        tmux = self.start_at_menu(["sh", "-c", 'exec "$0" 2>stderr', self.program], printer=port)
        create_label(tmux, "MIXTAPE", MIXTAPE_ANSWERS)
        tmux.wait_for(MENU)
        return tmux

    def stderr_of(self, tmux):
        return self.read_file(tmux, "stderr").decode()
