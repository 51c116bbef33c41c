// What the settings panel shows: groups of rows, each row bound to the reader's own getter and
// setter, with the values it may take and the value "기본값으로" puts back.
//
// Design note. The model keeps no value of its own: a row reads the reader each time it is asked
// and hands a change straight to the reader's setter, so the panel can never show something the
// reader does not do, and a change made elsewhere (the appearance menu, the size buttons) shows
// the next time the rows are read. It knows no toolkit; the reader turns its rows into the
// platform panel's rows and back.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class TSettingKind {
  Choice,  // one of Choices, by value
  Toggle,  // 0 off, 1 on
  Colour,  // a colour 0x00BBGGRR; Choices are the swatches offered (any other colour may be set)
};

struct TSettingChoice {
  std::string Caption;
  int Value = 0;
};

struct TSetting {
  std::string Key;      // a stable name, for tests and for finding a row
  std::string Caption;  // what the panel shows beside it, in Korean
  TSettingKind Kind = TSettingKind::Choice;
  std::vector<TSettingChoice> Choices;
  // The value "기본값으로" sets; rows without one follow from others (a colour preset from the two
  // colours) and are left alone.
  bool HasDefault = true;
  int Default = 0;
  std::function<int()> Get;
  std::function<void(int)> Set;
  // Null: always enabled.
  std::function<bool()> Enabled;
};

struct TSettingsGroup {
  std::string Caption;
  std::vector<TSetting> Rows;
};

class TSettingsModel {
 public:
  TSettingsGroup& AddGroup(std::string Caption);
  // Adds a row to the last group (one is made, captionless, when there is none).
  TSetting& AddRow(TSetting Row);

  const std::vector<TSettingsGroup>& Groups() const { return FGroups; }
  // The row of that key, or null.
  const TSetting* Find(const std::string& Key) const;

  // The row's value as the reader has it now.
  static int Value(const TSetting& Row);
  // The index of the row's value among its choices, -1 when it is none of them.
  static int ChoiceIndex(const TSetting& Row);
  static bool IsEnabled(const TSetting& Row) { return !Row.Enabled || Row.Enabled(); }
  // Whether Value is one the row takes: one of its choices, 0 or 1 for a toggle, a colour with
  // no bits above 0xFFFFFF.
  static bool Accepts(const TSetting& Row, int Value);

  // Hands Value to the row's setter when the row is enabled and takes it; false (nothing done)
  // otherwise. A value equal to the one in force is handed on too: setters keep a choice.
  bool Set(const std::string& Key, int Value);
  bool Set(int Group, int Row, int Value);
  // Every row that has a default gets it, in the order the rows are shown.
  void Reset();

 private:
  static bool Apply(const TSetting& Row, int Value);
  std::vector<TSettingsGroup> FGroups;
};
