#!/usr/bin/env python3
"""Keeps the programs' help in the documentation as the programs print it.

    docs_help.py [--check] [--source DIR] BUILD_DIR

Without --check, writes into the documentation, between its markers, the
--help of mfi, mfi-send and mfi-render as they print it, and the README's
table of mfi's options made from mfi's --help. With --check, writes nothing
and fails, naming each place that differs, unless all of it is already so.

A marked place is the text between a line "<!-- help: NAME -->" and the
next line "<!-- end of help -->"; NAME is a program (its --help in a code
block) or "mfi options" (the table). --source DIR reads and writes the
documents under DIR instead of this source tree (for the check's own test).
"""
import argparse
import difflib
import os
import re
import subprocess
import sys

SOURCE_TREE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCUMENTS = ["README.md", "docs/options.md"]
PROGRAMS = {
    "mfi": "app/mfi",
    "mfi-send": "tools/send/mfi-send",
    "mfi-render": "tools/render/mfi-render",
}
TABLE = "mfi options"
MARKED = re.compile(r"^<!-- help: (?P<name>[^>]+?) -->\n(?P<body>.*?)^<!-- end of help -->$", re.M | re.S)
# An option's first line: two blanks, the option with its value, then two or
# more blanks and the start of what it does (or nothing, when the option
# alone fills the line); the lines after it that are indented further go on.
OPTION_LINE = re.compile(r"^  (?P<option>-\S.*?)(?: {2,}(?P<text>\S.*))?$")
CONTINUATION = re.compile(r"^ {3,}(?P<text>\S.*)$")


def program_help(build_dir, name):
    program = os.path.join(build_dir, PROGRAMS[name])
    if not os.access(program, os.X_OK):
        sys.exit(f"docs_help.py: {program} is not built")
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    result = subprocess.run([program, "--help"], capture_output=True, text=True, env=environment, timeout=60)
    if result.returncode != 0:
        sys.exit(f"docs_help.py: {name} --help exited with status {result.returncode}:\n{result.stderr}")
    return result.stdout


def options_of(help_text):
    """Each option of a --help text with what it does, in order."""
    options = []
    current = None
    for line in help_text.splitlines():
        started = OPTION_LINE.match(line)
        more = CONTINUATION.match(line)
        if started:
            current = [started["option"], started["text"] or ""]
            options.append(current)
        elif more and current:
            current[1] = (current[1] + " " + more["text"]).strip()
        else:
            current = None
    return options


def table_cell(text):
    return text.replace("|", "\\|")


def options_table(help_text):
    rows = ["| option | what it does |", "|---|---|"]
    rows += [f"| `{table_cell(option)}` | {table_cell(text)} |" for option, text in options_of(help_text)]
    return "\n".join(rows) + "\n"


def help_block(help_text):
    return "```\n" + help_text + "```\n"


def expected_bodies(build_dir):
    helps = {name: program_help(build_dir, name) for name in PROGRAMS}
    bodies = {name: help_block(text) for name, text in helps.items()}
    bodies[TABLE] = options_table(helps["mfi"])
    return bodies


def main():
    parser = argparse.ArgumentParser(description="The programs' help in the documentation.")
    parser.add_argument("--check", action="store_true", help="compare only; fail where the text differs")
    parser.add_argument("--source", default=SOURCE_TREE, help="the tree that holds the documents")
    parser.add_argument("build_dir")
    arguments = parser.parse_args()
    bodies = expected_bodies(arguments.build_dir)

    unseen = set(bodies)
    differences = []
    for document in DOCUMENTS:
        path = os.path.join(arguments.source, document)
        with open(path, encoding="utf-8") as file:
            text = file.read()

        def replaced(match):
            name = match["name"]
            if name not in bodies:
                sys.exit(f"docs_help.py: {document} marks help of an unknown program: {name}")
            unseen.discard(name)
            if match["body"] != bodies[name]:
                diff = difflib.unified_diff(match["body"].splitlines(), bodies[name].splitlines(),
                                            f"{document} ({name})", f"as the programs print it ({name})", lineterm="")
                differences.append("\n".join(diff))
            return f"<!-- help: {name} -->\n{bodies[name]}<!-- end of help -->"

        updated = MARKED.sub(replaced, text)
        if not arguments.check and updated != text:
            with open(path, "w", encoding="utf-8") as file:
                file.write(updated)
            print(f"docs_help.py: wrote {document}")
    if unseen:
        sys.exit("docs_help.py: no place marked for " + ", ".join(sorted(unseen)))
    if arguments.check and differences:
        print("\n\n".join(differences))
        sys.exit("The documentation no longer shows the programs' help as they print it.\n"
                 "Run `make docs-help` to write it again, then look over the README's options\n"
                 "table and the text around it, and commit them.")


if __name__ == "__main__":
    main()
