// ostrel-resource-script: writes the resource script (.rc) that the Windows build compiles
// into each program, from the same templates and strings that the Linux build registers at
// start-up, so both systems show one set of resources.
//
//   ostrel-resource-script OUTPUT.rc PROGRAM.exe ICON.ico MANIFEST

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/StringResources.h"
#include "res/Version.h"
#include "res/resource.h"

namespace {

// A text as a resource script's string: quotes doubled, backslashes and control characters
// as escapes.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') {
            out += "\"\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Hex(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", value);
    return text;
}

const char* ClassName(mfc::WindowKind kind) {
    switch (kind) {
        case mfc::WindowKind::Edit:
            return "\"Edit\"";
        case mfc::WindowKind::Button:
            return "\"Button\"";
        default:
            return "\"Static\"";
    }
}

void WriteDialog(std::ostream& out, const mfc::DialogTemplate& t) {
    const RECT& r = t.rect;
    out << t.id << " DIALOGEX " << r.left << ", " << r.top << ", " << r.right - r.left << ", "
        << r.bottom - r.top << "\n";
    out << "STYLE " << Hex(t.style) << "\n";
    out << "EXSTYLE " << Hex(t.extendedStyle) << "\n";
    out << "CAPTION " << Quoted(t.caption) << "\n";
    out << "FONT " << t.fontPointSize << ", " << Quoted(t.fontName) << ", 0, 0, 0x1\n";
    out << "BEGIN\n";
    for (const mfc::ControlTemplate& c : t.controls) {
        const RECT& cr = c.rect;
        // A static icon names its icon resource where other controls have their text.
        const std::string text =
            c.iconResource != 0 ? std::to_string(c.iconResource) : Quoted(c.text);
        out << "    CONTROL " << text << ", " << c.id << ", " << ClassName(c.kind) << ", "
            << Hex(c.style) << ", " << cr.left << ", " << cr.top << ", " << cr.right - cr.left
            << ", " << cr.bottom - cr.top << "\n";
    }
    out << "END\n\n";
}

std::string VersionText(const unsigned (&parts)[4], const char* separator) {
    return std::to_string(parts[0]) + separator + std::to_string(parts[1]) + separator +
           std::to_string(parts[2]) + separator + std::to_string(parts[3]);
}

void WriteVersion(std::ostream& out, const std::string& program) {
    char block[16];
    std::snprintf(block, sizeof block, "%04X%04X", version::kLanguage, version::kCodePage);
    out << "1 VERSIONINFO\n"
        << "FILEVERSION " << VersionText(version::kFileVersion, ",") << "\n"
        << "PRODUCTVERSION " << VersionText(version::kProductVersion, ",") << "\n"
        << "FILEFLAGSMASK 0x3F\n"
        << "FILEFLAGS " << (version::kDebugBuild ? "0x1" : "0x0") << "\n"  // VS_FF_DEBUG
        << "FILEOS 0x4\n"                                                  // VOS__WINDOWS32
        << "FILETYPE 0x1\n"                                                // VFT_APP
        << "FILESUBTYPE 0x0\n"
        << "BEGIN\n"
        << "    BLOCK \"StringFileInfo\"\n    BEGIN\n"
        << "        BLOCK " << Quoted(block) << "\n        BEGIN\n";
    const std::pair<const char*, std::string> values[] = {
        {"CompanyName", version::kCompanyName},
        {"FileDescription", version::kFileDescription},
        {"FileVersion", version::kFileVersionText},
        {"InternalName", program.substr(0, program.find_last_of('.'))},
        {"LegalCopyright", version::kLegalCopyright},
        {"OriginalFilename", program},
        {"ProductName", version::kProductName},
        {"ProductVersion", VersionText(version::kProductVersion, ".")},
    };
    for (const auto& [name, value] : values) {
        out << "            VALUE " << Quoted(name) << ", " << Quoted(value) << "\n";
    }
    out << "        END\n    END\n"
        << "    BLOCK \"VarFileInfo\"\n    BEGIN\n"
        << "        VALUE \"Translation\", " << Hex(version::kLanguage) << ", "
        << version::kCodePage << "\n"
        << "    END\nEND\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: ostrel-resource-script OUTPUT.rc PROGRAM.exe ICON.ico MANIFEST\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Written by ostrel-resource-script from res/; do not edit.\n\n"
        << "LANGUAGE 0x09, 0x01\n\n";  // English, United States
    for (const auto& [id, dialogTemplate] : mfc::DialogTemplates()) {
        WriteDialog(out, dialogTemplate);
    }
    out << "STRINGTABLE\nBEGIN\n";
    for (const auto& [id, text] : mfc::StringTable()) {
        out << "    " << id << ", " << Quoted(text) << "\n";
    }
    out << "END\n\n";
    out << IDR_MAINFRAME << " ICON " << Quoted(argv[3]) << "\n\n";
    WriteVersion(out, argv[2]);
    out << "1 24 " << Quoted(argv[4]) << "\n";  // the application manifest
    out.close();
    if (!out) {
        std::cerr << "ostrel-resource-script: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
