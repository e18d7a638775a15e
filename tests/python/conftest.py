"""Shared pieces of the quorvel module's tests.

The tests run under Debian's /usr/bin/python3 (through CTest), with the
built module on PYTHONPATH and quorvel-sim named by QUORVEL_SIM.
"""
import os
import struct
import subprocess

import pytest

import quorvel


@pytest.fixture(scope="session")
def sim():
    """Runs quorvel-sim with the given arguments; returns its standard output."""
    program = os.environ.get("QUORVEL_SIM")
    if not program or not os.access(program, os.X_OK):
        pytest.fail("QUORVEL_SIM does not name quorvel-sim")

    def run(*args):
        done = subprocess.run([program, *map(str, args)], capture_output=True, text=True, timeout=300)
        assert done.returncode == 0, done.stderr
        return done.stdout

    return run


def parse_stats(line):
    """quorvel-sim --stats: name=value pairs, integers and doubles."""
    values = {}
    for pair in line.split():
        name, text = pair.split("=")
        values[name] = float(text) if any(c in text for c in ".eEn") else int(text)
    return values


GENOME_WORDS = lambda nodes: nodes * (nodes - 3) + 8  # noqa: E731


def read_sim(path):
    """The fields of a .sim file: settings, counters and one dict per member."""
    data = open(path, "rb").read()
    at = 0

    def take(fmt):
        nonlocal at
        values = struct.unpack_from("<" + fmt, data, at)
        at += struct.calcsize("<" + fmt)
        return values if len(values) > 1 else values[0]

    world = {}
    world["nodeCount"], world["brainDrain"], world["visualRange"], world["breedingAge"] = take("hddi")
    for name in ("batteryDrain", "drag", "impact", "radius", "thrustDrain", "thrust", "turnDrain", "turn",
                 "gravity"):
        world[name] = take("d")
    world["cycle"], count, world["redrawEvery"], world["intercourse"] = take("ihhh")
    nodes = world["nodeCount"]
    members = []
    for _ in range(count):
        m = dict(zip(("x", "y", "vx", "vy", "heading", "energy"), take("6d")))
        m["age"] = take("i")
        m["generation"] = take("d")
        words = GENOME_WORDS(nodes)
        m["genome"] = list(struct.unpack_from("<%dH" % words, data, at))
        at += 2 * words
        m["outputs"] = list(take("%dh" % (nodes - 4)))
        m["flags"] = list(take("4h"))
        members.append(m)
    world["members"] = members
    return world
