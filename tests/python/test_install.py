"""cmake --install puts the module where Debian's Python finds the
distribution's packages, and it works from there."""
import os
import shutil
import subprocess
import sys

import pytest


def test_cmake_install_puts_the_module_in_dist_packages(tmp_path):
    build = os.environ.get("QUORVEL_BUILD")
    cmake = shutil.which("cmake")
    if not build or cmake is None:
        pytest.skip("needs cmake and QUORVEL_BUILD")
    subprocess.run([cmake, "--install", build, "--prefix", str(tmp_path / "usr")], check=True,
                   capture_output=True)
    packages = tmp_path / "usr" / "lib" / "python3" / "dist-packages"
    modules = list(packages.glob("quorvel.cpython-*.so"))
    assert len(modules) == 1
    env = dict(os.environ, PYTHONPATH=str(packages))
    done = subprocess.run([sys.executable, "-c", "import quorvel; print(quorvel.__file__, len(quorvel.World()))"],
                          env=env, capture_output=True, text=True, cwd=tmp_path)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == [str(modules[0]), "25"]
