#!/usr/bin/env python3
"""Compares the host calls and answers of two runs, method by method.

    scripts/compare-host-traces.py [--frame-slack N] EXPECTED ACTUAL

EXPECTED and ACTUAL are two traces (JSON Lines, as --trace writes them), or two folders of a
host conformance check (LibraryDriver --check), whose game*.jsonl traces are compared by name.
A host call is a "host_call" event (the game calling the host: method and arguments), an answer
a "host_msg" event (a host message the game took in a frame: method and argument). For every
method the two runs' calls (or answers) are compared in order, argument and frame; the first
difference of each method is printed, one line each. With --lockstep both runs answer in the same
frames; without it give --frame-slack, the frames an answer may land away from the expected one.

Exits 0 when every method matches, 1 when one differs, 2 on a bad command line or an unreadable
trace.
"""
import argparse
import json
import os
import sys


def events_by_method(path):
    """{(kind, method): [(frame, argument text)]} of one trace, in trace order."""
    out = {}
    with open(path, encoding="utf-8") as trace:
        for number, line in enumerate(trace, 1):
            line = line.strip()
            if not line:
                continue
            try:
                event = json.loads(line)
            except json.JSONDecodeError as e:
                raise ValueError(f"{path}:{number}: not JSON ({e})")
            ev = event.get("ev")
            if ev == "host_call":
                key, arg = ("call", event.get("method", "")), ", ".join(event.get("args", []))
            elif ev == "host_msg":
                key, arg = ("answer", event.get("method", "")), event.get("arg", "")
            else:
                continue
            out.setdefault(key, []).append((event.get("frame", 0), arg))
    return out


def describe(entry):
    frame, arg = entry
    return f'"{arg}" at frame {frame}'


def compare(name, expected_path, actual_path, slack):
    """Prints the first difference of every method; the number of methods that differ."""
    expected = events_by_method(expected_path)
    actual = events_by_method(actual_path)
    differ = 0
    for key in sorted(set(expected) | set(actual)):
        kind, method = key
        want, got = expected.get(key, []), actual.get(key, [])
        for i in range(max(len(want), len(got))):
            if i >= len(got):
                print(f"{name}: {kind} {method} #{i + 1}: expected {describe(want[i])}, got none "
                      f"({len(got)} of {len(want)})")
            elif i >= len(want):
                print(f"{name}: {kind} {method} #{i + 1}: expected none ({len(want)} in all), "
                      f"got {describe(got[i])}")
            elif want[i][1] != got[i][1] or abs(want[i][0] - got[i][0]) > slack:
                print(f"{name}: {kind} {method} #{i + 1}: expected {describe(want[i])}, got {describe(got[i])}")
            else:
                continue
            differ += 1
            break
    methods = len(set(expected) | set(actual))
    print(f"{name}: {methods - differ} of {methods} methods match")
    return differ


def pairs(expected, actual):
    if os.path.isdir(expected) and os.path.isdir(actual):
        names = sorted(n for n in os.listdir(expected) if n.startswith("game") and n.endswith(".jsonl"))
        if not names:
            raise ValueError(f"{expected}: no game*.jsonl traces")
        return [(n, os.path.join(expected, n), os.path.join(actual, n)) for n in names]
    if os.path.isdir(expected) or os.path.isdir(actual):
        raise ValueError("give two traces or two check folders")
    return [(os.path.basename(actual), expected, actual)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--frame-slack", type=int, default=0, metavar="N",
                        help="frames an answer may land away from the expected one (default 0)")
    parser.add_argument("expected")
    parser.add_argument("actual")
    args = parser.parse_args()
    if args.frame_slack < 0:
        parser.error("--frame-slack takes a number >= 0")
    try:
        differ = sum(compare(name, e, a, args.frame_slack) for name, e, a in pairs(args.expected, args.actual))
    except (OSError, ValueError) as e:
        print(f"compare-host-traces: {e}", file=sys.stderr)
        return 2
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
