"""Ctrl-C during a long run: the run stops between two cycles and leaves a
whole world, which saves, reloads and equals the same world run that far."""
import os
import signal
import subprocess
import sys
import textwrap

import quorvel

CHILD = textwrap.dedent("""
    import sys
    import quorvel
    world = quorvel.World(population=150, seed=3, threads=2)
    print("ready", flush=True)
    try:
        world.run(10 ** 12)
    except KeyboardInterrupt:
        cycle = world.cycle
        world.save(sys.argv[1])
        again = quorvel.World.load(sys.argv[1])
        assert again.cycle == cycle, (again.cycle, cycle)
        print("interrupted", cycle, flush=True)
        sys.exit(0)
    sys.exit(1)
""")


def test_ctrl_c_leaves_a_world_that_saves_and_reloads(tmp_path):
    path = tmp_path / "stopped.sim"
    child = subprocess.Popen([sys.executable, "-c", CHILD, str(path)], stdout=subprocess.PIPE, text=True,
                             env=dict(os.environ))
    try:
        assert child.stdout.readline().strip() == "ready"
        # Let it run a while: the signal comes in the middle of the run.
        try:
            child.wait(timeout=1.0)
        except subprocess.TimeoutExpired:
            pass
        assert child.poll() is None, "the run ended by itself"
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=60)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert child.returncode == 0, out
    word, cycle = out.split()
    assert word == "interrupted" and int(cycle) > 0
    same = quorvel.World(population=150, seed=3)
    same.run(int(cycle))
    same.save(tmp_path / "same.sim")
    assert path.read_bytes() == (tmp_path / "same.sim").read_bytes()
