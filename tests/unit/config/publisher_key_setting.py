"""The build setting TIRSA_INSTALLER_PUBLISHER_KEY through the project's own
CMake function, in a small project of its own: a PEM on several lines, one
line of base64 DER and an empty value configure and build, and the program
holds the text byte for byte (a PEM on one line); a value with a double quote
and a value that is no key stop the configure step with a clear message.

    publisher_key_setting.py <source dir> <work dir>"""

import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE, WORK = Path(sys.argv[1]), Path(sys.argv[2])

PROJECT = """cmake_minimum_required(VERSION 3.25)
project(publisher_key_setting CXX)
list(APPEND CMAKE_MODULE_PATH "{cmake}")
find_package(PkgConfig REQUIRED)
pkg_check_modules(GCRYPT REQUIRED IMPORTED_TARGET libgcrypt)
include(PublisherKey)
set(TIRSA_INSTALLER_PUBLISHER_KEY "" CACHE STRING "the key")
add_executable(print_key print_key.cpp)
tirsa_publisher_key(print_key TIRSA_INSTALLER_PUBLISHER_KEY)
"""
PRINT_KEY = """#include <cstdio>
#include "embedded/INSTALLER_PUBLISHER_KEY.h"
int main() {
  std::fwrite(embedded::INSTALLER_PUBLISHER_KEY, 1, embedded::INSTALLER_PUBLISHER_KEY_size, stdout);
}
"""
REFUSED = "TIRSA_INSTALLER_PUBLISHER_KEY is not a usable publisher key"


def openssl(*args, data=None):
    return subprocess.run(["openssl", *args], input=data, check=True, capture_output=True).stdout


class PublisherKeySetting(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        WORK.mkdir(parents=True, exist_ok=True)
        cls.project = Path(tempfile.mkdtemp(prefix="project-", dir=WORK))
        (cls.project / "CMakeLists.txt").write_text(PROJECT.format(cmake=SOURCE / "cmake"))
        (cls.project / "print_key.cpp").write_text(PRINT_KEY)
        ec = openssl("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256")
        cls.pem = openssl("pkey", "-pubout", data=ec).decode()
        rsa = openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048")
        cls.rsa_base64 = openssl("base64", "-A", data=openssl("pkey", "-pubout", "-outform", "DER", data=rsa)).decode()

    def configure(self, key, build):
        return subprocess.run(["cmake", "-S", str(self.project), "-B", str(build),
                               f"-DTIRSA_INSTALLER_PUBLISHER_KEY={key}"], capture_output=True, text=True)

    def test_keys_are_built_in_byte_for_byte(self):
        cases = [
            ("PEM on several lines", self.pem, re.sub(r"[\r\n]+", " ", self.pem)),
            ("one line of base64 DER", self.rsa_base64, self.rsa_base64),
            ("empty", "", ""),
        ]
        for what, key, built_in in cases:
            with self.subTest(what):
                build = Path(tempfile.mkdtemp(prefix="build-", dir=WORK))
                configured = self.configure(key, build)
                self.assertEqual(configured.returncode, 0, configured.stderr)
                # The cache holds the key on one line, so a second configure keeps it.
                again = subprocess.run(["cmake", "-S", str(self.project), "-B", str(build)],
                                       capture_output=True, text=True)
                self.assertEqual(again.returncode, 0, again.stderr)
                subprocess.run(["cmake", "--build", str(build)], check=True, capture_output=True)
                printed = subprocess.run([str(build / "print_key")], check=True, capture_output=True).stdout
                self.assertEqual(printed.decode(), built_in)

    def test_values_that_are_no_key_stop_the_configure_step(self):
        cases = [
            ("a double quote", 'MFkw"; int broken = 1; "', "not base64 (or PEM) text"),
            ("base64 of no key", "bm90IGEga2V5", "not one DER SubjectPublicKeyInfo"),
            ("a PEM cut short", self.pem[:len(self.pem) // 2], "not one DER SubjectPublicKeyInfo"),
        ]
        for what, key, why in cases:
            with self.subTest(what):
                build = Path(tempfile.mkdtemp(prefix="build-", dir=WORK))
                configured = self.configure(key, build)
                self.assertNotEqual(configured.returncode, 0)
                self.assertIn(f"{REFUSED}: {why}", " ".join(configured.stderr.split()))
                self.assertFalse((build / "Makefile").exists())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
