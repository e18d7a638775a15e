"""A world from Python has the bytes and figures quorvel-sim gives for the
same options, whatever the size, the options and the threads."""
import csv

import pytest

import quorvel
from conftest import parse_stats

CASES = [
    # seed, population, nodes, intercourse, initial_mutation, threads, cycles
    (1, 25, 8, False, -1, 1, 600),
    (7, 200, 12, True, -1, 4, 300),
    (123456, 1000, 8, False, 40, None, 60),
    (4294967295, 3, 32, True, 0, 2, 400),
]


@pytest.mark.parametrize("seed,population,nodes,intercourse,mutation,threads,cycles", CASES)
def test_new_world_matches_the_runner(tmp_path, sim, seed, population, nodes, intercourse, mutation, threads,
                                      cycles):
    args = ["--seed", seed, "--population", population, "--nodes", nodes, "--initial-mutation", mutation,
            "--cycles", cycles, "--save", tmp_path / "sim.sim", "--stats", "--lineage", tmp_path / "lineage.csv"]
    if intercourse:
        args.append("--intercourse")
    if threads is not None:
        args += ["--threads", threads]
    expected = parse_stats(sim(*args))

    world = quorvel.World(population=population, seed=seed, nodes=nodes, intercourse=intercourse,
                          initial_mutation=mutation, threads=threads)
    # In steps of different lengths, as a notebook would.
    world.step()
    births = list(world.births)
    left = cycles - 1
    for chunk in (1, 7, 50):
        world.run(min(chunk, left))
        births += world.births
        left -= min(chunk, left)
    world.run(left)
    births += world.births
    world.save(tmp_path / "py.sim")

    assert (tmp_path / "py.sim").read_bytes() == (tmp_path / "sim.sim").read_bytes()
    stats = world.stats()
    assert list(stats)[:len(expected)] == list(expected)
    for name, value in expected.items():
        assert stats[name] == value, name
    with open(tmp_path / "lineage.csv", newline="") as f:
        rows = list(csv.DictReader(f))
    assert [(int(r["cycle"]), int(r["child"]), int(r["parent1"]), int(r["parent2"]), float(r["generation"]))
            for r in rows] == [(b.cycle, b.child, b.parent1, b.parent2, b.generation) for b in births]


@pytest.mark.parametrize("threads", [1, 3])
def test_loaded_world_matches_the_runner(tmp_path, sim, threads):
    sim("--seed", 9, "--population", 60, "--cycles", 200, "--save", tmp_path / "start.sim")
    expected = parse_stats(sim("--load", tmp_path / "start.sim", "--seed", 33, "--cycles", 400,
                               "--threads", threads, "--save", tmp_path / "sim.sim", "--stats"))
    world = quorvel.World.load(tmp_path / "start.sim", seed=33, threads=threads)
    assert world.cycle == 200
    world.run(400)
    world.save(str(tmp_path / "py.sim"))
    assert (tmp_path / "py.sim").read_bytes() == (tmp_path / "sim.sim").read_bytes()
    assert {k: world.stats()[k] for k in expected} == expected


def test_reference_cycle_gives_the_same_bits(tmp_path):
    fast = quorvel.World(population=40, seed=3, intercourse=True, threads=2)
    reference = quorvel.World(population=40, seed=3, intercourse=True, reference=True)
    fast.run(300)
    reference.run(300)
    fast.save(tmp_path / "fast.sim")
    reference.save(tmp_path / "reference.sim")
    assert (tmp_path / "fast.sim").read_bytes() == (tmp_path / "reference.sim").read_bytes()


def test_a_large_world_matches_the_runner(tmp_path, sim):
    sim("--large", "--seed", 2, "--population", 1500, "--cycles", 5, "--save", tmp_path / "sim.sim")
    world = quorvel.World(population=1500, seed=2, large=True)
    world.run(5)
    world.save(tmp_path / "py.sim")
    assert (tmp_path / "py.sim").read_bytes() == (tmp_path / "sim.sim").read_bytes()
    with pytest.raises(quorvel.FileError):
        quorvel.World.load(tmp_path / "py.sim")
    assert len(quorvel.World.load(tmp_path / "py.sim", large=True)) == 1500
