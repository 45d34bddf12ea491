"""Checks what a Windows user meets in numbers_frequency.exe, read from the file.

Usage: check_windows_executable.py --version X.Y.Z --description TEXT PROGRAM

Reads the PE headers, the import table and the resources of PROGRAM and
checks that it is a 32-bit x86 console program that Windows may load at a
random address (DYNAMIC_BASE, with relocations to do it) with a stack and
heap that cannot run code (NX_COMPAT), marked terminal-server aware, with no
build time in its header; that it imports only DLLs every Windows has; that
its version resource names the program and the given version; and that its
manifest runs it as the invoking user and declares Windows Vista to 11.
"""

import argparse
import struct
import sys
import xml.etree.ElementTree as ElementTree

from check_outcome import finish

SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "advapi32.dll"}
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  # Windows Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
}
MACHINE_I386 = 0x14C
PE32_MAGIC = 0x10B
SUBSYSTEM_CONSOLE = 3
RELOCS_STRIPPED = 0x0001
DLL_FLAGS = {"DYNAMIC_BASE": 0x0040, "NX_COMPAT": 0x0100, "TERMINAL_SERVER_AWARE": 0x8000}
IMPORT_DIRECTORY, RESOURCE_DIRECTORY, RELOCATION_DIRECTORY = 1, 2, 5
RT_VERSION, RT_MANIFEST = 16, 24
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"


class PortableExecutable:
    def __init__(self, data):
        self.data = data
        header = struct.unpack_from("<I", data, 0x3C)[0]
        if data[header:header + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        (self.machine, sections, self.timestamp, _, _, optional_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", data, header + 4)
        optional = header + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        self.subsystem, self.dll_characteristics = struct.unpack_from("<HH", data, optional + 68)
        directories = struct.unpack_from("<I", data, optional + 92)[0]
        self.directories = [struct.unpack_from("<II", data, optional + 96 + 8 * i) for i in range(directories)]
        self.sections = []
        for i in range(sections):
            name, virtual_size, address, raw_size, raw_offset = struct.unpack_from(
                "<8sIIII", data, optional + optional_size + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode("ascii"), address,
                                  max(virtual_size, raw_size), raw_offset))

    def offset(self, address):
        for _, start, size, raw_offset in self.sections:
            if start <= address < start + size:
                return address - start + raw_offset
        raise ValueError("address 0x%x is in no section" % address)

    def text_at(self, address):
        start = self.offset(address)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imports(self):
        names = []
        descriptor = self.offset(self.directories[IMPORT_DIRECTORY][0])
        while True:
            fields = struct.unpack_from("<IIIII", self.data, descriptor)
            if not any(fields):
                return names
            names.append(self.text_at(fields[3]))
            descriptor += 20

    def resources(self, wanted_type):
        """The data of every resource of the given numbered type."""
        address, size = self.directories[RESOURCE_DIRECTORY]
        if size == 0:
            return []
        base = self.offset(address)

        def entries(directory):
            named, numbered = struct.unpack_from("<HH", self.data, base + directory + 12)
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
                yield name, target

        def leaves(target):
            if target & 0x80000000:
                for _, below in entries(target & 0x7FFFFFFF):
                    yield from leaves(below)
            else:
                address, size = struct.unpack_from("<II", self.data, base + target)
                yield self.data[self.offset(address):self.offset(address) + size]

        found = []
        for name, target in entries(0):
            if name == wanted_type:
                found.extend(leaves(target))
        return found


def version_node(data, start):
    """Key, value bytes and children of one node of a version resource."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, start)
    end = start + length
    key_end = start + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[start + 6:key_end].decode("utf-16-le")
    value_start = (key_end + 2 + 3) & ~3
    value_size = value_length * (2 if value_type == 1 else 1)
    value = data[value_start:value_start + value_size]
    children = []
    child = (value_start + value_size + 3) & ~3
    while child < end:
        children.append(version_node(data, child))
        child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
    return key, value, children


def version_strings(resource):
    """The fixed file and product versions and the string table's values."""
    key, fixed, children = version_node(resource, 0)
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    if key != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
        raise ValueError("not a version resource")

    def quad(ms, ls):
        return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

    strings = {}
    for child_key, _, tables in children:
        if child_key == "StringFileInfo":
            for _, _, entries in tables:
                for name, value, _ in entries:
                    strings[name] = value.decode("utf-16-le").rstrip("\0")
    return quad(file_ms, file_ls), quad(product_ms, product_ls), strings


def problems(program, version, description):
    found = []
    with open(program, "rb") as file:
        exe = PortableExecutable(file.read())
    if (exe.machine, exe.magic, exe.subsystem) != (MACHINE_I386, PE32_MAGIC, SUBSYSTEM_CONSOLE):
        found.append("not a 32-bit x86 console program")
    if exe.timestamp != 0:
        found.append("the header holds a build time (%d)" % exe.timestamp)
    for name, flag in DLL_FLAGS.items():
        if not exe.dll_characteristics & flag:
            found.append("not marked " + name)
    if exe.characteristics & RELOCS_STRIPPED or ".reloc" not in [s[0] for s in exe.sections] \
            or exe.directories[RELOCATION_DIRECTORY][1] == 0:
        found.append("no relocations, so Windows cannot move it")

    imports = [name.lower() for name in exe.imports()]
    if not imports:
        found.append("imports nothing, which no real program does")
    for dll in imports:
        if dll not in SYSTEM_DLLS:
            found.append("imports %s, which a clean Windows lacks" % dll)

    versions = exe.resources(RT_VERSION)
    if len(versions) != 1:
        found.append("%d version resources, not one" % len(versions))
    else:
        file_version, product_version, strings = version_strings(versions[0])
        for name, value in (("fixed file version", file_version), ("fixed product version", product_version)):
            if value != version + ".0":
                found.append("%s is %s, not %s.0" % (name, value, version))
        expected = {"FileDescription": description, "FileVersion": version, "ProductVersion": version,
                    "ProductName": "numbers_frequency", "InternalName": "numbers_frequency",
                    "OriginalFilename": "numbers_frequency.exe"}
        for name, value in expected.items():
            if strings.get(name) != value:
                found.append("%s is %r, not %r" % (name, strings.get(name), value))

    manifests = exe.resources(RT_MANIFEST)
    if len(manifests) != 1:
        found.append("%d manifests, not one" % len(manifests))
    else:
        manifest = ElementTree.fromstring(manifests[0])
        levels = [e.get("level") for e in manifest.iter(ASM_V3 + "requestedExecutionLevel")]
        if levels != ["asInvoker"]:
            found.append("requested execution levels %s, not asInvoker alone" % levels)
        systems = {e.get("Id").lower() for e in manifest.iter(COMPATIBILITY + "supportedOS")}
        if systems != SUPPORTED_OS:
            found.append("declares the systems %s" % sorted(systems))
    return found, imports


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True)
    parser.add_argument("--description", required=True)
    parser.add_argument("program")
    args = parser.parse_args()
    found, imports = problems(args.program, args.version, args.description)
    return finish(args.program, found, "version %s, manifest, %s, .reloc; imports %s"
                  % (args.version, ", ".join(DLL_FLAGS), ", ".join(imports)))


if __name__ == "__main__":
    sys.exit(main())
