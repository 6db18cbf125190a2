"""A CUPS scheduler of a test's own: cupsd in the foreground as the test's
child, on a free port on 127.0.0.1, with its configuration, spool, logs,
cache and state in a temporary directory, so that it never touches a CUPS
of the system. It runs as root or as any other user.

    with CupsServer() as cups:
        out = cups.add_file_queue("labels")      # a raw queue on a file: device
        lp = f"lp -h {cups.address} -d labels -o raw"
        ...
        cups.wait_for_completed("labels", 1)     # the job ids, oldest first
        data = open(out, "rb").read()

CupsServer(): start() and stop(), or use it as a context manager.
    address                  "127.0.0.1:PORT", for lp -h and lpstat -h
    add_file_queue(name, document_format="application/vnd.cups-raw")
                             a queue whose device is the file NAME.prn in the
                             server's directory, with a PPD whose only filter
                             passes a job of that format through unchanged
                             (a raw job by default, application/pdf for a
                             queue that prints PDF); returns the file's path.
                             The file: device rewrites the file for each job.
    completed_jobs(name)     the ids of the queue's completed jobs
    wait_for_completed(name, count, timeout=20)
                             waits until the queue has completed that many
                             jobs and returns their ids; the file is written
                             by then
    error_log()              the scheduler's log, for a failure's message
"""

import grp
import os
import pwd
import shutil
import socket
import subprocess
import tempfile
import time

# On CUPS 2.4 a queue made with "-m raw" takes a job but never writes it to a
# file: device; a PPD whose one filter passes the job through does.
_RAW_PPD = """\
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "LABELRAW.PPD"
*Manufacturer: "Test"
*Product: "(Label printer)"
*ModelName: "Raw label printer"
*ShortNickName: "Raw label printer"
*NickName: "Raw label printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*cupsFilter: "{document_format} 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: Label
*PageSize Label: ""
*CloseUI: *PageSize
*DefaultImageableArea: Label
*ImageableArea Label: "0 0 266 126"
*DefaultPaperDimension: Label
*PaperDimension Label: "266 126"
"""

_CUPSD_CONF = """\
Listen {address}
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
"""

_CUPS_FILES_CONF = """\
ServerRoot {root}/conf
RequestRoot {root}/spool
TempDir {root}/spool/tmp
CacheDir {root}/cache
StateDir {root}/state
ErrorLog {root}/log/error_log
AccessLog {root}/log/access_log
PageLog {root}/log/page_log
FileDevice Yes
{user}
"""


# The administration tools lie in /usr/sbin, which a user's PATH often lacks.
_TOOL_PATH = os.pathsep.join([os.environ.get("PATH", os.defpath), "/usr/sbin", "/sbin"])


def _tool(name):
    found = shutil.which(name, path=_TOOL_PATH)
    if found is None:
        raise FileNotFoundError(f"{name} is not installed (scripts/install-deps.sh --tests)")
    return found


def _free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class CupsServer:
    def __init__(self):
        self.root = None
        self.address = None
        self._process = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        self.root = tempfile.mkdtemp(prefix="cassette-cups-")
        # As root the scheduler runs its filters as the user lp, who must
        # reach the spool.
        os.chmod(self.root, 0o755)
        for sub in ("conf/ppd", "spool/tmp", "cache", "state", "log", "out"):
            os.makedirs(os.path.join(self.root, sub))
        os.chmod(os.path.join(self.root, "out"), 0o777)
        self.address = f"127.0.0.1:{_free_port()}"
        if os.geteuid() == 0:
            user = ""
        else:
            user = (f"User {pwd.getpwuid(os.getuid()).pw_name}\n"
                    f"Group {grp.getgrgid(os.getgid()).gr_name}")
        conf = os.path.join(self.root, "conf")
        with open(os.path.join(conf, "cupsd.conf"), "w") as f:
            f.write(_CUPSD_CONF.format(address=self.address))
        with open(os.path.join(conf, "cups-files.conf"), "w") as f:
            f.write(_CUPS_FILES_CONF.format(root=self.root, user=user))
        with open(os.path.join(self.root, "log", "stderr"), "w") as log:
            self._process = subprocess.Popen(
                [_tool("cupsd"), "-f",
                 "-c", os.path.join(conf, "cupsd.conf"),
                 "-s", os.path.join(conf, "cups-files.conf")],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=log)
        give_up = time.monotonic() + 20
        while self._lp("lpstat", "-r", check=False).stdout.strip() != "scheduler is running":
            if self._process.poll() is not None or time.monotonic() > give_up:
                log = self.error_log()
                self.stop()
                raise AssertionError("cupsd did not start:\n" + log)
            time.sleep(0.05)

    def stop(self):
        if self._process is not None:
            self._process.terminate()
            try:
                self._process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
            self._process = None
        if self.root is not None:
            shutil.rmtree(self.root, ignore_errors=True)
            self.root = None

    def _lp(self, tool, *arguments, check=True):
        return subprocess.run([_tool(tool), "-h", self.address, *arguments], capture_output=True,
                              text=True, check=check, timeout=30)

    def add_file_queue(self, name, document_format="application/vnd.cups-raw"):
        out = os.path.join(self.root, "out", name + ".prn")
        ppd = os.path.join(self.root, name + ".ppd")
        with open(ppd, "w") as f:
            f.write(_RAW_PPD.format(document_format=document_format))
        self._lp("lpadmin", "-p", name, "-E", "-v", "file:" + out, "-P", ppd)
        return out

    def completed_jobs(self, name):
        listed = self._lp("lpstat", "-W", "completed", "-o", name).stdout
        return sorted((line.split()[0] for line in listed.splitlines() if line.strip()),
                      key=lambda job: int(job.rsplit("-", 1)[1]))

    def wait_for_completed(self, name, count, timeout=20):
        give_up = time.monotonic() + timeout
        while True:
            jobs = self.completed_jobs(name)
            if len(jobs) >= count or time.monotonic() > give_up:
                return jobs
            time.sleep(0.05)

    def error_log(self):
        texts = []
        for log in ("stderr", "error_log"):
            try:
                with open(os.path.join(self.root, "log", log)) as f:
                    texts.append(f.read())
            except OSError:
                pass
        return "\n".join(texts)
