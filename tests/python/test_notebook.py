"""The example notebook runs clean, headless (matplotlib's Agg backend, no
network), on the kernel of the interpreter the module was built for."""
import importlib.util
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

import quorvel

SOURCE = Path(os.environ.get("QUORVEL_SOURCE", Path(__file__).resolve().parents[2]))


def test_the_example_notebook_runs_clean(tmp_path):
    nbconvert = shutil.which("jupyter-nbconvert")
    if nbconvert is None:
        pytest.skip("jupyter-nbconvert is not installed (Debian: jupyter-nbconvert)")
    for module in ("ipykernel", "matplotlib"):
        if importlib.util.find_spec(module) is None:
            pytest.skip(f"{module} is not installed for {sys.executable}")
    notebook = tmp_path / "evolution.ipynb"
    shutil.copy(SOURCE / "examples" / "evolution.ipynb", notebook)
    # The kernel is this interpreter, seeing the module under test.
    kernels = tmp_path / "kernels" / "quorvel-test"
    kernels.mkdir(parents=True)
    (kernels / "kernel.json").write_text(json.dumps({
        "argv": [sys.executable, "-m", "ipykernel_launcher", "-f", "{connection_file}"],
        "display_name": "quorvel test", "language": "python"}))
    env = dict(os.environ, MPLBACKEND="Agg", JUPYTER_PATH=str(tmp_path), PYDEVD_DISABLE_FILE_VALIDATION="1")
    done = subprocess.run([nbconvert, "--to", "notebook", "--execute", "--output", "executed.ipynb",
                           "--ExecutePreprocessor.timeout=240", "--ExecutePreprocessor.kernel_name=quorvel-test",
                           str(notebook)], cwd=tmp_path, env=env, capture_output=True, text=True, timeout=280)
    assert done.returncode == 0, done.stderr[-3000:]
    executed = json.loads((tmp_path / "executed.ipynb").read_text())
    outputs = [o for c in executed["cells"] if c["cell_type"] == "code" for o in c.get("outputs", [])]
    assert not [o for o in outputs if o.get("output_type") == "error"]
    saved = quorvel.World.load(tmp_path / "evolution.sim")
    assert saved.cycle == 20000 and len(saved) == 200
