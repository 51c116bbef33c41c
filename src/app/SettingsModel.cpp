/*
 * Keeps groups of rows whose values live only behind each row's Get and Set callbacks. Rows are
 * always added to the last group. Both Set overloads find a row and pass it to Apply, which checks
 * for a setter, the enabled state and Accepts before calling Set. Reset sends each row's default
 * through that same Apply path.
 */
#include "SettingsModel.h"

#include <algorithm>

TSettingsGroup& TSettingsModel::AddGroup(std::string Caption) {
  FGroups.push_back(TSettingsGroup{std::move(Caption), {}});
  return FGroups.back();
}

TSetting& TSettingsModel::AddRow(TSetting Row) {
  // A row added before any group gets a captionless group made here, so every row belongs to a
  // group.
  if (FGroups.empty()) AddGroup("");
  FGroups.back().Rows.push_back(std::move(Row));
  return FGroups.back().Rows.back();
}

const TSetting* TSettingsModel::Find(const std::string& Key) const {
  for (const TSettingsGroup& g : FGroups)
    for (const TSetting& r : g.Rows)
      if (r.Key == Key) return &r;
  return nullptr;
}

// A row without a getter reads as 0.
int TSettingsModel::Value(const TSetting& Row) {
  return Row.Get ? Row.Get() : 0;
}

int TSettingsModel::ChoiceIndex(const TSetting& Row) {
  const int value = Value(Row);
  const auto at = std::find_if(Row.Choices.begin(), Row.Choices.end(),
                               [&](const TSettingChoice& C) { return C.Value == value; });
  // Example: with choices valued 10, 20 and 30, a getter returning 20 gives 1 and one returning 25
  // gives -1.
  return at == Row.Choices.end() ? -1 : static_cast<int>(at - Row.Choices.begin());
}

bool TSettingsModel::Accepts(const TSetting& Row, int Value) {
  switch (Row.Kind) {
    case TSettingKind::Choice:
      return std::any_of(Row.Choices.begin(), Row.Choices.end(),
                         [&](const TSettingChoice& C) { return C.Value == Value; });
    case TSettingKind::Toggle:
      return Value == 0 || Value == 1;
    case TSettingKind::Colour:
      // Any value with a top-byte bit set is refused: system colours (0xFF......) and clNone;
      // 0x00FF8040 passes.
      return (static_cast<unsigned>(Value) & 0xFF000000u) == 0;
  }
  return false;
}

bool TSettingsModel::Apply(const TSetting& Row, int Value) {
  if (!Row.Set || !IsEnabled(Row) || !Accepts(Row, Value)) return false;
  Row.Set(Value);
  return true;
}

bool TSettingsModel::Set(const std::string& Key, int Value) {
  const TSetting* row = Find(Key);
  return row && Apply(*row, Value);
}

bool TSettingsModel::Set(int Group, int Row, int Value) {
  // Out-of-range indices return false before any element is touched.
  if (Group < 0 || Group >= static_cast<int>(FGroups.size())) return false;
  const std::vector<TSetting>& rows = FGroups[static_cast<size_t>(Group)].Rows;
  if (Row < 0 || Row >= static_cast<int>(rows.size())) return false;
  return Apply(rows[static_cast<size_t>(Row)], Value);
}

void TSettingsModel::Reset() {
  for (const TSettingsGroup& g : FGroups)
    for (const TSetting& r : g.Rows)
      if (r.HasDefault) Apply(r, r.Default);
}
