// Shared by the shell part's sources only: the compiled resources and the
// dialog state that several of them touch.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace simwin {

// A resource in the program's compiled script: its bytes, or null.
struct ResourceData {
    const uint8_t *data = nullptr;
    uint32_t size = 0;
};
// `type` and `name` as Win32 takes them: MAKEINTRESOURCE ids, "#123" or names.
ResourceData FindProgramResource(LPCSTR type, LPCSTR name);
bool IsProgramModule(HINSTANCE instance);

// "Button", "Static", "Edit" and the dialog class: registered on first use.
void RegisterDialogClasses();

// Case-blind ASCII compare, as Win32 compares class and resource names.
bool SameTextNoCase(const std::string &a, const std::string &b);

}  // namespace simwin
