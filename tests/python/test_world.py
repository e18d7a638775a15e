"""The module's own behaviour: independent worlds, settings, arrays, errors."""
import math
import os

import numpy as np
import pytest

import quorvel
from conftest import read_sim


def saved(world, path):
    world.save(path)
    return path.read_bytes()


def test_interleaved_worlds_equal_worlds_run_apart(tmp_path):
    setups = [dict(population=30, seed=2), dict(population=120, seed=2, intercourse=True, threads=3),
              dict(population=50, seed=11, nodes=10)]
    apart = []
    for setup in setups:
        world = quorvel.World(**setup, breedingAge=4)
        world.run(250)
        apart.append(saved(world, tmp_path / "apart.sim"))
    worlds = [quorvel.World(**setup, breedingAge=4) for setup in setups]
    for step in range(250):
        for i, world in enumerate(worlds):
            if step % (i + 1) == 0 or world.cycle < step:
                world.step()
    for world in worlds:
        world.run(250 - world.cycle)
    assert [saved(w, tmp_path / "together.sim") for w in worlds] == apart


def test_a_new_world_has_the_programs_start_state():
    busy = quorvel.World(seed=5)
    busy.run(100)
    assert quorvel.World().random_state == quorvel.World(seed=1).random_state
    assert quorvel.World().members()["id"].tolist() == list(range(25))


# Settings refused, each with the message its dialog gives.
REFUSED = [
    ("drag", 1.5, "Please enter a number between 0 and 1."),
    ("drag", -0.01, "Please enter a number between 0 and 1."),
    ("radius", 0.3, "Please enter a number between 0 and 0.25."),
    ("visualRange", 10.5, "Please enter a number between 0 and 10."),
    ("breedingAge", 100000, "Please enter an integer between 0 and 99999."),
    ("breedingAge", -1, "Please enter an integer between 0 and 99999."),
    ("breedingAge", 2.5, "Please enter an integer."),
    ("initialMutation", 65536, "Please enter an integer between -1 and 65535."),
    ("thrust", math.nan, "Please enter a number."),
    ("turn", math.inf, "Please enter a number."),
    ("gravity", "lots", "Please enter a number."),
    ("breedingAge", "ten", "Please enter an integer."),
]


@pytest.mark.parametrize("name,value,message", REFUSED)
def test_settings_are_refused_with_the_dialogs_messages(name, value, message):
    world = quorvel.World(population=5)
    before = world.settings.to_dict()
    with pytest.raises(ValueError) as refused:
        world.settings[name] = value
    assert str(refused.value) == message
    assert world.settings.to_dict() == before
    if name != "initialMutation":  # World() takes it as initial_mutation=
        with pytest.raises(ValueError) as refused:
            quorvel.World(population=5, **{name: value})
        assert str(refused.value) == message


def test_settings_are_read_and_written_by_name(tmp_path):
    world = quorvel.World(population=10, drag=0.25, breedingAge=30)
    assert world.settings["drag"] == 0.25 and world.settings.breedingAge == 30
    world.settings.drag = 1.0          # the bounds are included
    world.settings["turn"] = "0.3"     # a text, read as the dialog reads it
    world.settings.update(visualRange=np.float64(2.5), breedingAge=np.int64(7))
    assert isinstance(world.settings["breedingAge"], int)
    world.save(tmp_path / "w.sim")
    fields = read_sim(tmp_path / "w.sim")
    assert (fields["drag"], fields["turn"], fields["visualRange"], fields["breedingAge"]) == (1.0, 0.3, 2.5, 7)
    assert set(world.settings) >= {"radius", "impact", "batteryDrain", "thrustDrain", "turnDrain", "brainDrain",
                                   "nodeCount", "initialMutation", "gravity", "thrust"}
    with pytest.raises(KeyError):
        world.settings["friction"] = 1
    with pytest.raises(TypeError):
        quorvel.World(friction=1)
    with pytest.raises(TypeError):
        world.settings["drag"] = None
    # The node count goes with the members' genomes.
    with pytest.raises(ValueError):
        world.settings["nodeCount"] = 12
    with pytest.raises(TypeError):
        quorvel.World(nodeCount=12)


def test_settings_keep_their_world_alive():
    settings = quorvel.World(population=5, turn=0.3).settings
    import gc
    gc.collect()
    assert settings["turn"] == 0.3
    settings.turn = 0.4
    assert settings.to_dict()["turn"] == 0.4


def test_an_empty_world_gives_empty_arrays(tmp_path):
    world = quorvel.World(population=5)
    world.save(tmp_path / "five.sim")
    data = bytearray((tmp_path / "five.sim").read_bytes())
    empty = tmp_path / "empty.sim"
    empty.write_bytes(bytes(data[:98]) + b"\x00\x00" + bytes(data[100:104]))  # no members
    world = quorvel.World.load(empty)
    assert len(world) == 0 and world.members().shape == (0,) and world.genomes().shape == (0, 0)
    world.run(5)
    assert world.stats()["members"] == 0 and world.cycle == 5
    with pytest.raises(IndexError):
        world.brain(0)


def test_a_world_running_in_a_thread_refuses_other_uses():
    import threading
    import time
    # The run goes on until the other thread has been refused once, so the
    # test does not hang on how the threads are scheduled on a busy machine.
    world = quorvel.World(population=30, seed=4, intercourse=True, breedingAge=3)
    refused = threading.Event()
    ended = []

    def until_refused(birth):
        if refused.is_set():
            raise RuntimeError("enough")

    def run():
        try:
            world.run(10**7, on_birth=until_refused)
        except RuntimeError as stop:
            ended.append(str(stop))

    runner = threading.Thread(target=run)
    runner.start()
    deadline = time.monotonic() + 120
    messages = []
    try:
        while not messages and time.monotonic() < deadline:
            try:
                world.members()
            except RuntimeError as busy:
                messages.append(str(busy))
    finally:
        refused.set()
        runner.join()
    assert messages == ["the world is busy in another thread"]
    assert ended == ["enough"]
    assert 0 < world.cycle < 10**7


def test_arrays_match_the_saved_worlds_fields(tmp_path):
    world = quorvel.World(population=40, seed=8, nodes=9, intercourse=True, breedingAge=5)
    world.run(300)
    world.save(tmp_path / "w.sim")
    fields = read_sim(tmp_path / "w.sim")
    members = world.members()
    assert len(members) == len(world) == len(fields["members"]) == 40
    for name in ("x", "y", "vx", "vy", "heading", "energy", "age", "generation"):
        assert members[name].tolist() == [m[name] for m in fields["members"]], name
    genomes = world.genomes()
    assert genomes.dtype == np.uint16 and genomes.shape == (40, 9 * 6 + 8)
    assert genomes.tolist() == [m["genome"] for m in fields["members"]]
    brain = world.brain(3)
    assert brain["node_count"] == 9 and brain["input_count"] == 4 and brain["output_count"] == 4
    assert brain["outputs"][4:].tolist() == [min(1, abs(o)) for o in fields["members"][3]["outputs"]]
    links = brain["links"]
    assert all(brain["weights"][t, s] == w for t, s, w in links.tolist()) and len(links) > 0
    assert world.brain(-1)["thresholds"].tolist() == world.brain(39)["thresholds"].tolist()
    with pytest.raises(IndexError):
        world.brain(40)
    # The individual numbers are those of the lineage: founders 1 ... 40,
    # then one for each birth.
    individuals = members["individual"].tolist()
    born = {b.child for b in world.births}
    assert len(set(individuals)) == 40 and born
    assert set(individuals) <= set(range(1, 41)) | born


def test_births_name_real_parents_and_places():
    world = quorvel.World(population=30, seed=4, intercourse=True, breedingAge=3)
    seen = []
    world.run(400, on_birth=seen.append)
    assert seen == world.births and len(seen) > 0
    individuals = world.members()["individual"].tolist()
    last = {}
    for b in seen:
        assert b.mating and b.parent1 != b.child and b.parent2 != b.child and b.cycle < world.cycle
        last[b.place] = b.child
    for place, child in last.items():
        assert individuals[place] == child
    stop = quorvel.World(population=30, seed=4, intercourse=True, breedingAge=3)

    def refuse(birth):
        raise RuntimeError("enough")

    with pytest.raises(RuntimeError, match="enough"):
        stop.run(400, on_birth=refuse)
    assert 0 < stop.cycle < 400 and stop.cycle == seen[0].cycle + 1


BAD_FILES = [
    ("empty", b""),
    ("short", b"\x08\x00" + b"\x00" * 40),
    ("nodes 7", b"\x07\x00" + b"\x00" * 200),
]


@pytest.mark.parametrize("name,data", BAD_FILES)
def test_a_bad_file_raises_with_the_programs_message(tmp_path, name, data):
    path = tmp_path / "bad.sim"
    path.write_bytes(data)
    with pytest.raises(quorvel.FileError) as refused:
        quorvel.World.load(path)
    assert str(refused.value) == f"{path}: Unexpected file format."
    assert isinstance(refused.value, OSError)


def test_missing_files_and_failed_saves_raise(tmp_path):
    with pytest.raises(quorvel.FileError, match="No such file or directory"):
        quorvel.World.load(tmp_path / "none.sim")
    world = quorvel.World(population=5)
    with pytest.raises(quorvel.FileError, match="No such file or directory"):
        world.save(tmp_path / "no" / "folder.sim")
    # A save that cannot take the name's place leaves what was there.
    (tmp_path / "taken.sim").mkdir()
    (tmp_path / "taken.sim" / "inside").write_text("kept")
    with pytest.raises(quorvel.FileError):
        world.save(tmp_path / "taken.sim")
    assert (tmp_path / "taken.sim" / "inside").read_text() == "kept"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["taken.sim"]


@pytest.mark.parametrize("kwargs,message", [
    (dict(population=2), "population must be between 3 and 1000, not 2"),
    (dict(population=1001), r"population must be between 3 and 1000, not 1001 \(large=True allows up to 32767\)"),
    (dict(population=32768, large=True), "population must be between 3 and 32767, not 32768"),
    (dict(nodes=33), "nodes must be between 8 and 32, not 33"),
    (dict(seed=-1), "seed must be between 0 and 4294967295, not -1"),
    (dict(initial_mutation=-2), "initial_mutation must be between -1 and 65535, not -2"),
    (dict(threads=0), "threads must be between 1 and 1024, not 0"),
])
def test_arguments_out_of_range_raise(kwargs, message):
    with pytest.raises(ValueError, match="^" + message + "$"):
        quorvel.World(**kwargs)


def test_run_refuses_negative_cycles_and_changes_nothing():
    world = quorvel.World(population=5)
    with pytest.raises(ValueError):
        world.run(-1)
    world.run(0)
    assert world.cycle == 0 and world.births == []
