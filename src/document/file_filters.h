#pragma once

// The filters of the file dialogs, in the dialog's "description|pattern|…" form.
namespace filefilters {

// Open, Save and Save As.
inline constexpr char Documents[] =
    "RTF Files (*.rtf)|*.rtf|Text files (*.txt)|*.txt|Ini Files (*.ini)|*.ini|"
    "Registry Files (*.log)|*.log|Depuration Files (*.dpr)|*.dpr|All files (*.*)|*.*";
// Insert > Text File.
inline constexpr char InsertedFiles[] =
    "Text files (*.txt)|*.txt|RTF Files (*.rtf)|*.rtf|Ini Files (*.ini)|*.ini|"
    "Registry Files (*.log)|*.log|Depuration Files (*.dpr)|*.dpr|All files (*.*)|*.*";

} // namespace filefilters
