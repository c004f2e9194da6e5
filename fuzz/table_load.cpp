// Table text straight into the parser and every row class's readers: any
// bytes must come back as rows or log lines, never as a crash.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Format.h"
#include "core/ToolMgr.h"
#include "data/D2TableMgr.h"
#include "data/RefBoost.h"
#include "data/RefLanguage.h"
#include "data/RefShop.h"
#include "data/RefSign.h"
#include "data/RefSpin.h"
#include "data/RefTask.h"
#include "data/RefTipGift.h"
#include "data/RefUnits.h"
#include "data/RefWorld.h"

namespace {

// The list readers, over whatever columns the text names.
struct FuzzRow : RefBase {
    COWBELL_REF_ROW(RefFuzz)
    void LoadByLine(const D2Row& v, int l) override {
        RefBase::LoadByLine(v, l);
        for (const auto& [column, cell] : v) {
            GetList<int>(column);
            GetList<TaskType>(column);
            GetList<float>(cell, ',');
            GetList<bool>(cell, '|');
            GetEnum<BoostType>(column);
            (void)ToolMgr::Instance().ACNum(Format::ParseDouble(cell).value_or(0.0));
        }
    }
};

template <class Row, class Key = int>
void Load(const D2Table& parsed) {
    OrderedMap<Key, std::unique_ptr<Row>> rows;
    D2TableMgr::LoadByTable(rows, parsed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte picks the field line, as a damaged table might move it.
    const int fieldLine = size > 0 ? 1 + data[0] % 3 : 2;
    const D2Table parsed = D2TableMgr::LoadTableByText("fuzz", text, fieldLine, fieldLine + 1);
    Load<RefTask>(parsed);
    Load<RefUnits>(parsed);
    Load<RefWorld>(parsed);
    Load<RefTipGift>(parsed);
    Load<RefBoost>(parsed);
    Load<RefSpin>(parsed);
    Load<RefSign>(parsed);
    Load<RefShop>(parsed);
    Load<RefLanguage, std::string>(parsed);
    Load<FuzzRow>(parsed);
    return 0;
}
