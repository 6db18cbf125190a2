"""Makes the README's picture of the two character tables that the preview
prints the codes 80 to FF with: the MX-80's own, whose A0 to FE are the
italics of 20 to 7E and whose 80 to 9F are control codes, and the PC 437
table of an Epson set to it. One PNG for each, drawn by the preview from a
stream that prints a chart of the codes.

Run as: character_tables.py PATH-OF-cassette-label-preview OUTPUT-DIRECTORY
"""

import os
import subprocess
import sys
import tempfile

ESC = b"\x1b"
FORM_LINES = 13  # a form of 13 lines of 1/6 inch: the chart and a line of margin above and below


def chart(charset):
    """The stream of the chart: a heading, the columns' digits, and a row for
    each high digit, each code and a blank; an MX-80's control codes are left
    out, since they would act."""
    lines = [b"", f"CHARACTER TABLE --charset {charset}".encode(), b"",
             b"     " + b" ".join(f"{digit:X}".encode() for digit in range(16))]
    for high in range(8, 16):
        codes = [high * 16 + low for low in range(16)]
        if charset == "mx80" and high < 0xA:
            cells = b"(control codes)"
        else:
            cells = b" ".join(bytes([code]) for code in codes)
        lines.append(f" {high:X}x  ".encode() + cells)
    return ESC + b"@" + ESC + b"C" + bytes([FORM_LINES]) + b"\r\n".join(lines) + b"\r\n\x0c"


def main():
    preview, directory = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="cassette-tables-") as scratch:
        for charset in ("mx80", "pc437"):
            stream = os.path.join(scratch, charset + ".prn")
            with open(stream, "wb") as f:
                f.write(chart(charset))
            picture = os.path.join(directory, f"character-table-{charset}.png")
            subprocess.run([preview, stream, "--charset", charset, "--stock", "plain", "--dpi", "100",
                            "-o", picture], check=True)
            print(f"{picture}: {os.path.getsize(picture)} bytes")


if __name__ == "__main__":
    main()
