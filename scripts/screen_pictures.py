"""Makes the README's pictures from the real program: four of its screens as
SVG, a printed label and a sheet of labels as PNG, and one label of the sheet
with its window guides as SVG.

Run as: screen_pictures.py PATH-OF-cassette-label PATH-OF-cassette-label-preview OUTPUT-DIRECTORY

The program runs in a private tmux (tests/support/tmux_harness.py), TERM
xterm-256color, LC_ALL C.UTF-8, in a pane one cell larger on each side than
its 80x25 screen, so that it also draws its border frame; the picture shows
that frame as a margin in the border colour.

tmux's capture leaves out the cells that were only erased at the end of a
row, so the background of every cell is also followed from the bytes the
program sent (the harness's backgrounds()); where the capture does tell a
background, the two must agree, or no picture is made.
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))

from tmux_harness import TmuxSession  # noqa: E402

SCREEN_COLUMNS, SCREEN_ROWS = 80, 25
PANE_COLUMNS, PANE_ROWS = SCREEN_COLUMNS + 2, SCREEN_ROWS + 2

# The PC's 16 text colours, by terminal colour number (the program sends PC
# colour c as the ANSI colour of the same name: blue 1 as 4, brown 6 as 3...).
PALETTE = ["#000000", "#AA0000", "#00AA00", "#AA5500", "#0000AA", "#AA00AA", "#00AAAA", "#AAAAAA",
           "#555555", "#FF5555", "#55FF55", "#FFFF55", "#5555FF", "#FF55FF", "#55FFFF", "#FFFFFF"]
DEFAULT_FG, DEFAULT_BG = 7, 0

CELL_WIDTH, CELL_HEIGHT = 10, 20
MARGIN = 20
# DejaVu Sans Mono and its kin advance 0.602 em: 16.6 px fills a 10 px cell;
# textLength holds every run to its cells in any other monospace font.
FONT = 'font-family="DejaVu Sans Mono,Menlo,Consolas,Liberation Mono,monospace" font-size="16.6"'
BASELINE = 15


# --- the screen as the terminal shows it -------------------------------------

def visible_screen(tmux):
    """The pane's cells, each as (char, fg, bg, bold) in terminal colour
    numbers with the defaults filled in and reverse video applied; the
    cursor as (row, column, shape) or None; both once the program is idle."""
    tmux.wait_until_idle()
    cells = tmux.cells()
    output = tmux.output()
    backgrounds = tmux.backgrounds()
    screen, disagreements = [], []
    for r, row in enumerate(cells):
        line = []
        for c, cell in enumerate(row):
            followed = backgrounds[r][c]
            known = cell.bg is not None or cell.char != " "
            if known and cell.bg != followed:
                disagreements.append(f"row {r + 1} column {c + 1}: tmux {cell.bg}, followed {followed}")
            bg = cell.bg if known else followed
            fg = DEFAULT_FG if cell.fg is None else cell.fg
            bg = DEFAULT_BG if bg is None else bg
            if cell.reverse:
                fg, bg = bg, fg
            line.append((cell.char, fg, bg, cell.bold))
        screen.append(line)
    if disagreements:
        raise AssertionError("the backgrounds followed from the output differ from tmux's:\n"
                             + "\n".join(disagreements[:10]))
    cursor = None
    if tmux.cursor_visible():
        shapes = re.findall(rb"\x1b\[([0-6]?) q", output)
        shape = int(shapes[-1] or 0) if shapes else 0
        cursor = (*tmux.cursor(), "underline" if shape in (3, 4) else "bar" if shape in (5, 6)
                  else "block")
    return screen, cursor


# --- SVG -----------------------------------------------------------------------

def _color(number):
    if number < 16:
        return PALETTE[number]
    if number < 232:
        levels = [0, 95, 135, 175, 215, 255]
        n = number - 16
        return "#%02X%02X%02X" % (levels[n // 36], levels[n // 6 % 6], levels[n % 6])
    grey = 8 + 10 * (number - 232)
    return "#%02X%02X%02X" % (grey, grey, grey)


def _escape_xml(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def _background_rects(screen, dominant):
    # Runs of one background on a row; equal runs on following rows merge.
    rects, open_rects = [], {}
    for r, row in enumerate(screen):
        still_open = {}
        c = 0
        while c < len(row):
            bg = row[c][2]
            start = c
            while c < len(row) and row[c][2] == bg:
                c += 1
            if bg == dominant:
                continue
            key = (start, c, bg)
            rect = open_rects.get(key)
            if rect is None:
                rect = [start, r, c - start, 1, bg]
                rects.append(rect)
            else:
                rect[3] += 1
            still_open[key] = rect
        open_rects = still_open
    return rects


def _text_runs(screen):
    # Runs of one foreground on a row; blanks join whatever run they are in.
    runs = []
    for r, row in enumerate(screen):
        run = None
        for c, (char, fg, _, bold) in enumerate(row):
            if char == " ":
                if run is not None:
                    run["text"] += " "
                continue
            if run is not None and (run["fg"], run["bold"]) != (fg, bold):
                runs.append(run)
                run = None
            if run is None:
                run = {"row": r, "column": c, "fg": fg, "bold": bold, "text": ""}
            run["text"] += char
        if run is not None:
            runs.append(run)
    for run in runs:
        run["text"] = run["text"].rstrip(" ")
    return runs


def _most_common(values, default=DEFAULT_FG):
    counts = {}
    for value in values:
        counts[value] = counts.get(value, 0) + 1
    return max(counts, key=counts.get) if counts else default


def render_svg(pane, cursor):
    """The program's 80x25 screen inside its border frame, from the pane's
    visible cells (one cell of frame on each side)."""
    frame = pane[0][0][2]
    screen = [row[1:1 + SCREEN_COLUMNS] for row in pane[1:1 + SCREEN_ROWS]]
    dominant = _most_common(cell[2] for row in screen for cell in row)
    width = SCREEN_COLUMNS * CELL_WIDTH + 2 * MARGIN
    height = SCREEN_ROWS * CELL_HEIGHT + 2 * MARGIN

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}">',
           f'<rect width="{width}" height="{height}" fill="{_color(frame)}"/>',
           f'<rect x="{MARGIN}" y="{MARGIN}" width="{SCREEN_COLUMNS * CELL_WIDTH}" '
           f'height="{SCREEN_ROWS * CELL_HEIGHT}" fill="{_color(dominant)}"/>']
    for column, row, columns, rows, bg in _background_rects(screen, dominant):
        out.append(f'<rect x="{MARGIN + column * CELL_WIDTH}" y="{MARGIN + row * CELL_HEIGHT}" '
                   f'width="{columns * CELL_WIDTH}" height="{rows * CELL_HEIGHT}" '
                   f'fill="{_color(bg)}"/>')

    out.append(f'<g {FONT} xml:space="preserve">')
    runs = _text_runs(screen)
    for fg, bold in sorted({(run["fg"], run["bold"]) for run in runs}):
        weight = ' font-weight="bold"' if bold else ""
        out.append(f'<g fill="{_color(fg)}"{weight}>')
        for run in runs:
            if (run["fg"], run["bold"]) == (fg, bold):
                out.append(f'<text x="{MARGIN + run["column"] * CELL_WIDTH}" '
                           f'y="{MARGIN + run["row"] * CELL_HEIGHT + BASELINE}" '
                           f'textLength="{len(run["text"]) * CELL_WIDTH}">'
                           f'{_escape_xml(run["text"])}</text>')
        out.append("</g>")
    out.append("</g>")

    if cursor is not None:
        row, column, shape = cursor[0] - 2, cursor[1] - 2, cursor[2]
        if 0 <= row < SCREEN_ROWS and 0 <= column < SCREEN_COLUMNS:
            x, y = MARGIN + column * CELL_WIDTH, MARGIN + row * CELL_HEIGHT
            char, fg = screen[row][column][:2]
            if char == " ":
                # An erased cell has no foreground of its own: the text's.
                fg = _most_common(cell[1] for row in screen for cell in row if cell[0] != " ")
            box = {"underline": (x, y + CELL_HEIGHT - 3, CELL_WIDTH, 2),
                   "bar": (x, y, 2, CELL_HEIGHT),
                   "block": (x, y, CELL_WIDTH, CELL_HEIGHT)}[shape]
            out.append(f'<rect x="{box[0]}" y="{box[1]}" width="{box[2]}" height="{box[3]}" '
                       f'fill="{_color(fg)}"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


# --- the pictures ------------------------------------------------------------------

CREATE_UNTIL_TITLE_2 = [
    ("ENTER THE FILENAME", "MIXTAPE"),
    ("ENTER CASSETTE NAME", "MIXTAPE"),
    ("ENTER THE # OF TITLES", "2"),
    ("SIDE # 1", "A"),
    ("ENTER TITLE #  1", "Alpha"),
]
CREATE_REST = [
    ("ENTER TITLE #  2", "Beta"),
    ("ENTER BOTTOM OF LABEL COPY  LINE  1", "LIVE"),
    ("ENTER BOTTOM OF LABEL COPY  LINE  2", ""),
]
PRINT_FILE = [("ENTER THE FILENAME", "MIXTAPE")]
# A second request makes the capture a sheet's worth of copies: the printed
# label shows the first, the sheet all.
SHEET_COPIES = 12
PRINT_REST_OF_SHEET = [
    ("ENTER NUMBER OF LABELS", str(SHEET_COPIES - 1)),
    ("ENTER THE FILENAME", "MIXTAPE"),
]


def _answer(tmux, dialogue):
    for prompt, text in dialogue:
        tmux.wait_for(prompt)
        if text:
            tmux.send_text(text)
        tmux.send_keys("Enter")


def _save(tmux, path):
    pane, cursor = visible_screen(tmux)
    with open(path, "w", encoding="utf-8") as f:
        f.write(render_svg(pane, cursor))
    print(f"{path}: {os.path.getsize(path)} bytes")


def make_pictures(program, preview, directory):
    program, preview = os.path.abspath(program), os.path.abspath(preview)
    os.makedirs(directory, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="cassette-pictures-") as work:
        capture = os.path.join(work, "labels.prn")
        with TmuxSession([program], cwd=work, width=PANE_COLUMNS, height=PANE_ROWS,
                         term="xterm-256color", record_output=True,
                         env={"CASSETTE_LABEL_LPT1": capture}) as tmux:
            tmux.wait_for("PRESS B TO BEGIN")
            _save(tmux, os.path.join(directory, "title-screen.svg"))
            tmux.send_keys("b")
            tmux.wait_for("Press space bar to continue")
            tmux.send_keys("Space")
            tmux.wait_for("<1> CREATE A LABEL")
            _save(tmux, os.path.join(directory, "main-menu.svg"))

            tmux.send_keys("1")
            _answer(tmux, CREATE_UNTIL_TITLE_2)
            tmux.wait_for(lambda rows: any("ENTER TITLE #  2" in row for row in rows)
                          and any("? _____" in row for row in rows))
            _save(tmux, os.path.join(directory, "label-entry.svg"))
            _answer(tmux, CREATE_REST)

            tmux.wait_for("<2> PRINT LABELS")
            tmux.send_keys("2")
            tmux.wait_for("ENTER NUMBER OF LABELS")
            tmux.send_text("1")
            tmux.wait_for("? 1")
            _save(tmux, os.path.join(directory, "print-dialogue.svg"))
            tmux.send_keys("Enter")
            _answer(tmux, PRINT_FILE)
            tmux.wait_for("<2> PRINT LABELS")
            tmux.send_keys("2")
            _answer(tmux, PRINT_REST_OF_SHEET)
            tmux.wait_for("<3> EXIT PROGRAM")
            tmux.send_keys("3")
            status = tmux.wait_for_exit()
            if status != 0:
                raise AssertionError(f"the program ended with status {status}")
        label = os.path.join(directory, "printed-label.png")
        subprocess.run([preview, "--dpi", "150", "--pages", "1", capture, "-o", label],
                       check=True)
        print(f"{label}: {os.path.getsize(label)} bytes")
        sheet = os.path.join(directory, "label-sheet.png")
        subprocess.run([preview, "--dpi", "100", "--sheet", "Begalabel M-1000", "--outlines",
                        capture, "-o", sheet], check=True)
        print(f"{sheet}: {os.path.getsize(sheet)} bytes")
        window = os.path.join(directory, "label-window.svg")
        subprocess.run([preview, "--sheet", "Begalabel M-1000", "--outlines", "--pages", "1",
                        capture, "-o", window], check=True)
        _view_first_label(window)
        print(f"{window}: {os.path.getsize(window)} bytes")


def _view_first_label(svg):
    """Narrows the SVG of a Begalabel M-1000 sheet to its first label: 3.5 by 1 2/3 inches
    from half an inch in, with an eighth of an inch around it."""
    with open(svg, encoding="utf-8") as file:
        text = file.read()
    root = re.compile(r'width="[0-9.]+pt" height="[0-9.]+pt" viewBox="[0-9. ]+"')
    view = 'width="270pt" height="138pt" viewBox="27 27 270 138"'
    text, count = root.subn(view, text, count=1)
    if count != 1:
        raise AssertionError(f"{svg} has no size to narrow")
    with open(svg, "w", encoding="utf-8") as file:
        file.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__.split("\n\n")[1])
    make_pictures(*sys.argv[1:])
