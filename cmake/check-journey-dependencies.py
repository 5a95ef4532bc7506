#!/usr/bin/env python3
"""Run by the test journeys_build_the_staged_application (cmake/LumenoJourney.cmake):

    check-journey-dependencies.py BUILD APP LEFT_OUT PROGRAM...

A journey program built alone must bring the application it drives up to date: every step of
the whole build that writes into the application folder APP (links of its programs, libraries
and plug-ins, the copies and drawings of their resources, the themes) must be among the
program's own steps, as Ninja lists them. The developers' programs that stay out of an installed
application (LEFT_OUT, separated by "|") are not asked for.
"""
import os
import re
import subprocess
import sys


def steps_of(build, target):
    listed = subprocess.run(["ninja", "-C", build, "-t", "commands", target], capture_output=True, text=True)
    if listed.returncode != 0:
        sys.exit(f"ninja cannot list the steps of {target}: {listed.stderr.strip()}")
    return set(line for line in listed.stdout.splitlines() if line)


def main():
    build, app, left_out, programs = sys.argv[1], sys.argv[2], [n for n in sys.argv[3].split("|") if n], sys.argv[4:]
    below = os.path.relpath(app, build)
    # Links name their output with -o; the other steps name the folder they write to. A compiler
    # or linker line of something else mentions the folder only as a search path.
    linked = re.compile(r'-o "?(%s|%s)/' % (re.escape(below), re.escape(app)))
    compiles = re.compile(r"(/c\+\+|ccache|/ar|cmake_autogen) ")
    staging = set()
    for step in steps_of(build, "all"):
        if not linked.search(step) and (app + "/" not in step or compiles.search(step)):
            continue
        if any("/" + name in step for name in left_out):
            continue
        staging.add(step)
    if not staging:
        sys.exit(f"no step of the build writes into {app}: the check looks in the wrong place")
    failed = False
    for program in programs:
        missing = sorted(staging - steps_of(build, program))
        if missing:
            failed = True
            print(f"{program} does not build {len(missing)} of the {len(staging)} steps that stage the application:")
            for step in missing:
                print("  " + step[:240])
    if failed:
        sys.exit("a journey program built alone would drive an application that is not all there")
    print(f"each of {', '.join(programs)} builds the {len(staging)} steps that stage the application")


main()
