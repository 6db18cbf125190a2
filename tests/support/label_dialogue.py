"""The program's dialogues typed into a TmuxSession, and the label file they
give, for tests (and the benchmark) that need a label on the way to
something else.

    to_menu(tmux)                    the two title screens, up to the menu
    answer(tmux, prompt, text)       waits for the prompt, types, Enter
    answer_all(tmux, answers)        answer() for each (prompt, text) in turn
    label_answers(name, titles=(), side="A", bottom=("", ""))
                                     the prompts of one label entry after
                                     the file name, with their answers
    create_label(tmux, file_name, answers)
                                     menu 1 and the whole entry, up to the
                                     last Enter
    print_label(tmux, file_name, copies)
                                     menu 2 up to the file name's Enter
    exit_program(tmux)               menu 3, once the menu is on view; the
                                     run's exit status
    MIXTAPE_ANSWERS                  the MIXTAPE label: titles Alpha and Beta,
                                     side A, bottom lines LIVE and empty (its
                                     file is tests/golden/mixtape.lbl)
    label_file(lines)                the bytes of a file of those lines
    shows_report(rows, message)      whether the rows hold the run-time error
                                     report of that message
    wait_for_report(tmux, message)   waits for it
"""

import re

MENU = "<3> EXIT PROGRAM"


def to_menu(tmux, timeout=10):
    tmux.wait_for("PRESS B TO BEGIN", timeout)
    tmux.send_keys("b")
    tmux.wait_for("Press space bar to continue", timeout)
    tmux.send_keys("Space")
    tmux.wait_for(MENU, timeout)


def answer(tmux, prompt, text, timeout=10):
    tmux.wait_for(prompt, timeout)
    if text:
        tmux.send_text(text)
    tmux.send_keys("Enter")


def label_answers(name, titles=(), side="A", bottom=("", "")):
    answers = [("ENTER CASSETTE NAME", name), ("ENTER THE # OF TITLES", str(len(titles))),
               ("SIDE # ", side)]
    answers += [(f"ENTER TITLE #  {i}", title) for i, title in enumerate(titles, 1)]
    answers += [(f"ENTER BOTTOM OF LABEL COPY  LINE  {j}", line)
                for j, line in enumerate(bottom, 1)]
    return answers


MIXTAPE_ANSWERS = label_answers("MIXTAPE", ["Alpha", "Beta"], side="A", bottom=("LIVE", ""))


def answer_all(tmux, answers, timeout=10):
    for prompt, text in answers:
        answer(tmux, prompt, text, timeout)


def create_label(tmux, file_name, answers, timeout=10):
    tmux.send_keys("1")
    answer_all(tmux, [("ENTER THE FILENAME", file_name), *answers], timeout)


def print_label(tmux, file_name, copies, timeout=10):
    tmux.send_keys("2")
    answer(tmux, "ENTER NUMBER OF LABELS", str(copies), timeout)
    answer(tmux, "ENTER THE FILENAME", file_name, timeout)


def exit_program(tmux, timeout=10):
    tmux.wait_for(MENU, timeout)
    tmux.send_keys("3")
    return tmux.wait_for_exit(timeout)


def label_file(lines):
    """Each line and CR LF, the end mark 1A, zeros up to a whole record."""
    data = b"".join(line + b"\r\n" for line in lines) + b"\x1a"
    return data + b"\0" * (-len(data) % 128)


def shows_report(rows, message):
    report = re.compile(re.escape(message) + r" at address [0-9A-F]{4}:[0-9A-F]{4}")
    return any(report.fullmatch(row) for row in rows)


def wait_for_report(tmux, message, timeout=10):
    return tmux.wait_for(lambda rows: shows_report(rows, message), timeout)
