"""Installing: cmake --install, the man pages, and the Debian package unpacked with dpkg -x into
a temporary root (never installed), whose program runs its console phase there."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = None
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NOBODY = 65534
SAMPLE_START = b"MULTIUSER=1                   ;0=Only one user \r\n"


def run(arguments, **options):
    return subprocess.run(arguments, capture_output=True, timeout=300, **options)


def as_user(arguments):
    """The command as an unprivileged user: root may write every directory."""
    if os.geteuid() != 0:
        return arguments
    return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"] + arguments


class Workspace(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="wq-package-")
        os.chmod(self.dir, 0o755)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def users_directory(self, name):
        path = os.path.join(self.dir, name)
        os.mkdir(path)
        if os.geteuid() == 0:
            os.chown(path, NOBODY, NOBODY)
        return path


class ManPageTest(Workspace):
    def test_groff_prints_no_warning_and_man_renders(self):
        for page in ("wrenquill.1", "wrenquill-import.1"):
            path = os.path.join(SOURCE, "doc", page)
            checked = run(["groff", "-ww", "-man", "-z", path])
            self.assertEqual(checked.returncode, 0, page)
            self.assertEqual(checked.stderr, b"", page)
            shown = run(["man", "-l", path], env=dict(os.environ, MANPAGER="cat", MANWIDTH="80"))
            self.assertEqual(shown.returncode, 0, page)
            self.assertEqual(shown.stderr, b"", page)
            self.assertIn(b"EXIT STATUS", shown.stdout, page)

    def test_the_program_page_names_every_key_and_both_places(self):
        with open(os.path.join(SOURCE, "doc", "wrenquill.1"), "rb") as page:
            text = page.read()
        for key in (b"MULTIUSER", b"USER", b"MAILS", b"SIGN", b"RECPATH", b"SENDPATH",
                    b"EDITOR", b"EDITORPRE", b"EDITORPOST", b"ALIAS", b"distrib.x",
                    b"XDG_CONFIG_HOME", b"~/.config/wrenquill/wrenquill.CFG"):
            self.assertIn(key, text)


    def test_the_page_and_the_readme_name_every_key_of_the_help(self):
        # The help window's key table, as its source gives it: {"keys", "what they do"}.
        with open(os.path.join(SOURCE, "app", "help_keys.cpp")) as f:
            rows = re.findall(r'\{"([^"]+)", "[^"]*"\}', f.read())
        key = re.compile(r"(F\d+|(Ctrl|Alt|Shift)-\w+|Up|Down|Left|Right|PgUp|PgDn|Home|End|"
                         r"Enter|Esc|Tab|Space|Del|Backspace|Ins)$")
        names = {name for row in rows for name in row.split(", ") if key.match(name)}
        self.assertGreater(len(names), 25, rows)
        for document in (os.path.join("doc", "wrenquill.1"), "README.md"):
            with open(os.path.join(SOURCE, document)) as f:
                text = f.read()
            missing = [name for name in sorted(names)
                       if not re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(name), text)]
            self.assertEqual(missing, [], document)


class InstallTest(Workspace):
    def test_install_puts_the_programs_and_the_man_pages_in_place(self):
        prefix = os.path.join(self.dir, "prefix")
        result = run(["cmake", "--install", BUILD, "--prefix", prefix])
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in ("bin/wrenquill", "bin/wrenquill-import"):
            self.assertTrue(os.access(os.path.join(prefix, name), os.X_OK), name)
        for name in ("wrenquill.1", "wrenquill-import.1"):
            self.assertTrue(os.path.isfile(os.path.join(prefix, "share/man/man1", name)), name)


class DebianPackageTest(Workspace):
    def build_package(self):
        output = os.path.join(self.dir, "cpack")
        result = run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                      "-B", output])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        packages = [name for name in os.listdir(output) if name.endswith(".deb")]
        self.assertEqual(len(packages), 1, packages)
        return os.path.join(output, packages[0])

    def test_unpacked_package_starts_with_its_configuration_in_the_users_directory(self):
        package = self.build_package()
        # Found by dpkg-shlibdeps from the libraries the programs need.
        depends = run(["dpkg-deb", "-f", package, "Depends"]).stdout.decode()
        self.assertIn("libc6", depends)
        self.assertIn("libstdc++6", depends)
        contents = run(["dpkg-deb", "-c", package]).stdout.decode()
        for name in ("./usr/bin/wrenquill", "./usr/bin/wrenquill-import",
                     "./usr/share/man/man1/wrenquill.1", "./usr/share/man/man1/wrenquill-import.1"):
            self.assertIn(name, contents)

        root = os.path.join(self.dir, "root")
        result = run(["dpkg", "-x", package, root])
        self.assertEqual(result.returncode, 0, result.stderr)
        os.chmod(root, 0o755)
        bin_directory = os.path.join(root, "usr", "bin")
        needed = run(["readelf", "-d", os.path.join(bin_directory, "wrenquill")]).stdout.decode()
        for library, package_name in (("libncursesw.so", "libncursesw6"),
                                      ("libtinfo.so", "libtinfo6"),
                                      ("libgmime-3.0.so", "libgmime-3.0-0"),
                                      ("libxml2.so", "libxml2")):
            if library in needed:
                self.assertIn(package_name, depends)
        os.chmod(bin_directory, 0o555)  # as a system directory is for a user
        home = self.users_directory("home")
        environment = {"PATH": "/usr/bin:/bin", "HOME": home}

        first = run(as_user([os.path.join(bin_directory, "wrenquill")]), env=environment,
                    stdin=subprocess.DEVNULL)
        sample = os.path.join(home, ".config", "wrenquill", "wrenquill.CFG")
        self.assertEqual(first.returncode, 1, first.stderr)
        self.assertEqual(first.stdout.decode(),
                         sample + " not found.\nCreating a sample.\n"
                         "Edit it and run wrenquill again.\nPress Enter.\n")
        self.assertEqual(first.stderr, b"")
        with open(sample, "rb") as written:
            self.assertTrue(written.read().startswith(SAMPLE_START))
        self.assertFalse(os.path.exists(os.path.join(bin_directory, "wrenquill.CFG")))

        mbox = os.path.join(home, "in.mbox")
        with open(mbox, "wb") as out:
            out.write(b"From a\nSubject: one\n\nbody\n")
        if os.geteuid() == 0:
            os.chown(mbox, NOBODY, NOBODY)
        imported = run(as_user([os.path.join(bin_directory, "wrenquill-import"), mbox,
                                os.path.join(home, "ONE.ELM")]), env=environment)
        self.assertEqual(imported.returncode, 0, imported.stderr)
        self.assertEqual(imported.stdout.decode(),
                         "1 message written to " + os.path.join(home, "ONE.ELM") + "\n")

        page = run(["man", "-l", os.path.join(root, "usr/share/man/man1/wrenquill.1")],
                   env=dict(os.environ, MANPAGER="cat", MANWIDTH="80"))
        self.assertEqual(page.returncode, 0)
        self.assertIn(b"wrenquill", page.stdout)


if __name__ == "__main__":
    BUILD = sys.argv.pop(1)
    unittest.main()
