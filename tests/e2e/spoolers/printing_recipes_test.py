"""The printing recipes of the README, each on the real program: a printer
on the network on its raw port, one connection for each job, and the
preview tool fed a capture file or a job of its own.

Run as: printing_recipes_test.py PATH-OF-cassette-label
"""

import os
import socket
import subprocess
import tempfile
import threading

from e2e_runner import golden, main
from label_dialogue import exit_program
from spooler_test import SpoolerTest, print_request, request


class RawPortListener:
    """A printer's raw port on 127.0.0.1: takes each connection's bytes up to
    its end, then closes it, as a network printer does."""

    def __init__(self):
        self._socket = socket.create_server(("127.0.0.1", 0))
        self.port = self._socket.getsockname()[1]
        self.connections = []
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _serve(self):
        while True:
            try:
                connection, _ = self._socket.accept()
            except OSError:
                return
            with connection:
                data = b""
                while chunk := connection.recv(65536):
                    data += chunk
                self.connections.append(data)

    def close(self):
        self._socket.close()


class PrintingRecipesTest(SpoolerTest):
    def test_a_network_printer_gets_one_connection_for_each_job(self):
        listener = RawPortListener()
        self.addCleanup(listener.close)
        tmux = self.start_spooled(f"|nc -N 127.0.0.1 {listener.port}")
        for count, copies in enumerate([2, 1], 1):
            print_request(tmux, copies)
            # The job's end waited for nc, which ends once the printer has
            # closed the connection.
            self.assertEqual(listener.connections, [request(2), request(1)][:count])
        self.assertEqual(exit_program(tmux), 0)

    def test_the_preview_draws_a_capture_file_and_a_job_of_its_own(self):
        preview = os.path.join(os.path.dirname(self.program), "cassette-label-preview")
        tmux = self.start_spooled(f"|'{preview}' -o job.pdf")
        print_request(tmux, 3)
        self.assertEqual(exit_program(tmux), 0)
        self.assertEqual(pdf_pages(os.path.join(tmux.workdir, "job.pdf")), 3)
        with tempfile.TemporaryDirectory() as directory:
            capture = os.path.join(directory, "lpt1.prn")
            with open(capture, "wb") as f:
                f.write(golden("mixtape.prn"))
            drawing = os.path.join(directory, "labels.pdf")
            subprocess.run([preview, capture, "-o", drawing], check=True)
            self.assertEqual(pdf_pages(drawing), 1)


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))


if __name__ == "__main__":
    main()
