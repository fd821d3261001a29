"""Builds the program a second time, in its own build tree, with a key pair
made here as the installers' publisher key: the same sources and build, only
the build setting TIRSA_INSTALLER_PUBLISHER_KEY differs. The end-to-end
update scenario starts installers with it.

    update_signed_build.py <source dir> <work dir> <build type> <C compiler>
                           <C++ compiler> <panel host> <companion site host>
                           <maker domain>

Leaves <work dir>/publisher.pem (the private key), <work dir>/publisher.pub.pem
(the public key, given to the build setting as it is: PEM on several lines)
and <work dir>/build/tirsa-alerts.
The key pair is made once per work dir, so later runs rebuild nothing that
has not changed."""

import subprocess
import sys
from pathlib import Path


def make_key_pair(work):
    private, public = work / "publisher.pem", work / "publisher.pub.pem"
    if not (private.exists() and public.exists()):
        subprocess.run(["openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256",
                        "-out", str(private)], check=True)
        subprocess.run(["openssl", "pkey", "-in", str(private), "-pubout", "-out", str(public)], check=True)
    return public.read_text()


def main(source, work, build_type, c_compiler, cxx_compiler, panel, companion, maker):
    work = Path(work)
    work.mkdir(parents=True, exist_ok=True)
    key = make_key_pair(work)
    build = work / "build"
    subprocess.run(["cmake", "-S", source, "-B", str(build), f"-DCMAKE_BUILD_TYPE={build_type}",
                    f"-DCMAKE_C_COMPILER={c_compiler}", f"-DCMAKE_CXX_COMPILER={cxx_compiler}",
                    f"-DTIRSA_PANEL_HOST={panel}", f"-DTIRSA_COMPANION_SITE_HOST={companion}",
                    f"-DTIRSA_MAKER_DOMAIN={maker}", f"-DTIRSA_INSTALLER_PUBLISHER_KEY={key}",
                    "-DTIRSA_TESTS=OFF", "-DTIRSA_BENCH=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build), "--target", "tirsa-alerts", "-j3"], check=True,
                   stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main(*sys.argv[1:])
