/*
 * Builds, on the first call only, the syllable numbers that appear in a fixed run of Hangul text,
 * in order of first appearance with repeats dropped, and hands every caller the same vector.
 */
#include "FrequentSyllables.h"

#include "Syllables.h"

const std::vector<int>& FrequentSyllables() {
  // The lambda initialises a function-local static, so the scan runs once and later calls return
  // the stored list.
  static const std::vector<int> list = [] {
    const char32_t* const text =
        U"이다는의에가을하고를지서기사리로아한도자대나어수게으인보일시정니해그전부상우주거제들라과"
        U"스구여장만"
        U"성것국면요까내소신동적였무원중치마없러모문생저오관연계화용학위된히비물심세경분회실방말때"
        U"안알음개통당"
        U"조발금재선미행드할되었습았던데했운두또같많은좋왜뭐좀잘못더너우리우리집날밤눈손발길곳앞뒤"
        U"위아래속밖"
        U"몸마음얼굴사람아이엄빠언니형누나동생친구선생님학교공부책글말씀이름시간오늘내일어제아침점"
        U"심저녁"
        U"밥물차길문창방집값돈일년월주일요일번째개명분초살세번쯤만큼처럼보다까지부터에서으로에게한"
        U"테께서"
        U"하며면서지만는데니까어서아서고서려고도록게끔듯이처럼같이보고싶었던했던하던있던없던것이것"
        U"은"
        U"그래서그러나그런데그리고하지만그러면그렇게이렇게저렇게어떻게왜냐하면때문에위해대해통해따"
        U"라"
        U"있었습니다했습니다였습니다입니다합니다됩니다갑니다옵니다봅니다줍니다삽니다웁니다씁니다";
    std::vector<int> out;
    std::vector<bool> seen(kSyllables, false);
    for (const char32_t* p = text; *p; ++p) {
      // Subtracting 0xAC00 gives the syllable number (U+AC00 is 0); characters outside the
      // syllable range fall outside 0 .. kSyllables and are skipped.
      int s = int(*p) - 0xAC00;
      if (s >= 0 && s < kSyllables && !seen[s]) seen[s] = true, out.push_back(s);
    }
    return out;
  }();
  return list;
}
