/*
 * Checks how table text becomes typed rows and what is logged on the way. A text goes through
 * LoadTableByText and then LoadByTable into a map of one row class, after which the tests look at
 * the rows, their order and the captured messages. The last tests go through RefDataMgr instead,
 * once with no table to find and once as routines started on a CoDelegator. The row maps are
 * static and outlive a test, so tests clear the ones they fill.
 */
#include "data/D2TableMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoDelegator.h"
#include "data/RefBoost.h"
#include "data/RefDataMgr.h"
#include "data/RefTask.h"
#include "data/RefTipGift.h"
#include "data/RefUnits.h"
#include "data/RefWorld.h"
#include "engine/assets/Content.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "support/TempDir.h"

namespace {

const std::string kTaskHeader =
    "tasks\nTaskId\tTaskType\tName\tIconName\tTipName\tChangeScene\tSceneLevel\tMaxLevel\tCameraOff"
    "set\t"
    "Precondition\n";

// The defaults give a sound row. The parameters are text and not numbers, so that a test can pass
// cells that do not parse, such as Sofa for the type.
std::string TaskLine(const std::string& id, const std::string& type = "Exercise",
                     const std::string& change = "True", const std::string& maxLevel = "10") {
    return id + "\t" + type + "\tName" + id + "\ticon\ttip\t" + change + "\t1\t" + maxLevel +
           "\t1.5\tNone\n";
}

// Walks the map in its own order, so a comparison checks the order of the rows as well as the ids.
std::vector<int> TaskIds() {
    std::vector<int> ids;
    for (const auto& [id, row] : RefTask::cacheMap) ids.push_back(id);
    return ids;
}

// Keeps the order of logging and drops other levels, so an exact comparison means these errors and
// no more.
std::vector<std::string> Errors(const eng::CaptureSink& log) {
    std::vector<std::string> out;
    for (const auto& e : log.entries)
        if (e.level == eng::LogLevel::Error) out.push_back(e.message);
    return out;
}

class Tables : public ::testing::Test {
  protected:
    void TearDown() override {
        RefTask::cacheMap.clear();
        RefTipGift::cacheMap.clear();
        RefUnits::cacheMap.clear();
    }
    // Clears first, so that rows of an earlier text in the same test cannot be taken for rows of
    // this one.
    static void LoadTasks(const std::string& text) {
        RefTask::cacheMap.clear();
        D2TableMgr::LoadByTable(RefTask::cacheMap, D2TableMgr::LoadTableByText("task", text, 2, 3));
    }
};

// Texts that parse into the same rows without a word in the log.
TEST_F(Tables, LineEndsAndBlankLines) {
    const std::string lf = kTaskHeader + TaskLine("101") + TaskLine("102");
    std::string crlf = lf;
    // Inserting at p moves the line feed to p + 1, so the search goes on from p + 2. Starting at p
    // + 1 would find the same line feed again and never end.
    for (size_t p = crlf.find('\n'); p != std::string::npos; p = crlf.find('\n', p + 2))
        crlf.insert(p, "\r");
    const std::string blanks =
        kTaskHeader + "\n\n" + TaskLine("101") + "   \r\n" + TaskLine("102") + "\n\n";
    for (const std::string& text : {lf, crlf, blanks}) {
        eng::ScopedLogCapture log;
        LoadTasks(text);
        EXPECT_EQ(TaskIds(), (std::vector<int>{101, 102}));
        EXPECT_TRUE(Errors(*log).empty()) << Errors(*log)[0];
        const RefTask* t = RefTask::GetRef(102);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->TaskType, TaskType::Exercise);
        EXPECT_EQ(t->Name, "Name102");
        EXPECT_TRUE(t->ChangeScene);
        EXPECT_EQ(t->SceneLevel, 1);
        EXPECT_EQ(t->MaxLevel, 10);
        EXPECT_FLOAT_EQ(t->CameraOffset, 1.5f);
        EXPECT_EQ(t->Precondition, "None");
        EXPECT_TRUE(log->Contains(eng::LogLevel::Info, "LoadTable:<task> end !!! cnt:2"));
    }
}

TEST_F(Tables, RowsKeepFileOrder) {
    // 103 stands first in the file and stays first: the map follows insertion and not the size of
    // the key.
    LoadTasks(kTaskHeader + TaskLine("103") + TaskLine("101") + TaskLine("102"));
    EXPECT_EQ(TaskIds(), (std::vector<int>{103, 101, 102}));
}

struct BadCase {
    const char* what;
    std::string text;
    std::vector<int> ids;
    std::vector<std::string> errors;  // exact, in order
};

// Damage costs more the deeper it goes. A bad cell is logged and defaulted, and its row stays. A
// one-cell line or a repeated key loses that line. A missing field line, a NUL byte or text that
// is not UTF-8 leaves no rows at all, not even the good row 101 beside it.
TEST_F(Tables, BadInputIsLoggedAndDefaulted) {
    const std::vector<BadCase> cases = {
        {"a one-cell line is an empty line",
         kTaskHeader + "101\n" + TaskLine("102"),
         {102},
         {"这是一个空行,表:task , 行:3"}},
        {"the counter starts at the first parsed row",
         kTaskHeader + "\r\n" + TaskLine("101", "Exercise", "1"),
         {101},
         {"表\"RefTask\"：第3行第ChangeScene列数据填写错误: 1"}},
        {"a bad enumeration cell",
         kTaskHeader + TaskLine("101") + TaskLine("102", "Sofa"),
         {101, 102},
         {"字段名TaskType:填写错误 TaskType枚举不存在Sofa这个值, 将返回一个默认值"}},
        {"a number that names no member",
         kTaskHeader + TaskLine("101", "9"),
         {101},
         {"字段名TaskType:填写错误 TaskType枚举不存在9这个值, 将返回一个默认值"}},
        {"a duplicate text key drops the later line",
         kTaskHeader + TaskLine("101") + TaskLine("101", "Battle"),
         {101},
         {"ParseTable duplicate key, line dropped: An item with the same key has already been "
          "added. "
          "name: task, key: 101, line: 4"}},
        {"a missing field line stops the parse",
         "tasks\n \n" + TaskLine("101"),
         {},
         {"ParseTable fieldCnt null(fieldLine: 2), name: task"}},
        {"a NUL byte refuses the whole text",
         kTaskHeader + TaskLine("101") + std::string("1\0", 2),
         {},
         {"ParseTable text holds a NUL byte, no rows loaded, name: task"}},
        {"latin-1 text is refused",
         kTaskHeader + TaskLine("101") + "102\tHome\tCaf\xE9\n",
         {},
         {"ParseTable text is not UTF-8 text, no rows loaded, name: task"}},
        {"an overlong UTF-8 form is refused",
         kTaskHeader + "101\tHome\t\xC0\xAF\n",
         {},
         {"ParseTable text is not UTF-8 text, no rows loaded, name: task"}},
    };
    for (const BadCase& c : cases) {
        eng::ScopedLogCapture log;
        LoadTasks(c.text);
        EXPECT_EQ(TaskIds(), c.ids) << c.what;
        EXPECT_EQ(Errors(*log), c.errors) << c.what;
    }
}

TEST_F(Tables, CellDefaults) {
    eng::ScopedLogCapture log;
    // Short rows read "" for the missing cells: 0, false, "" without a word.
    LoadTasks(kTaskHeader + "101\tHome\tBed\n" + "abc\thome\tLamp\ticon\ttip\tfalse\tx\t7.5\n");
    ASSERT_EQ(TaskIds(), (std::vector<int>{101, 0}));  // letters key to 0
    const RefTask* bed = RefTask::GetRef(101);
    EXPECT_EQ(bed->MaxLevel, 0);
    // The header has this column and only the cell is missing, so nothing is logged. A column
    // absent from the header is logged, as the RefBoost test shows.
    EXPECT_FALSE(bed->ChangeScene);
    EXPECT_EQ(bed->Precondition, "");
    const RefTask* lamp = RefTask::GetRef(0);
    EXPECT_EQ(lamp->TaskType, TaskType::Home);  // any letter case
    EXPECT_EQ(lamp->SceneLevel, 0);             // "x" does not parse: 0, silently
    EXPECT_EQ(lamp->MaxLevel, 0);               // "7.5" is no int
    EXPECT_TRUE(Errors(*log).empty());
}

TEST_F(Tables, SameParsedKeyReplacesInPlace) {
    eng::ScopedLogCapture log;
    RefTipGift::cacheMap.clear();
    // The keys 5 and 05 differ as text, so the duplicate check that drops a later line does not
    // fire. Both parse to 5, and the later row then takes over the first one's place: index 0 now
    // holds GoldProduct, and the count stays 2.
    D2TableMgr::LoadByTable(RefTipGift::cacheMap, D2TableMgr::LoadTableByText(
                                                      "tipgift",
                                                      "gifts\nIndex\tTipGiftType\tDesc\n5\tCash\tfi"
                                                      "rst\n6\tCash\tsix\n05\tGoldProduct\tlater\n",
                                                      2, 3));
    ASSERT_EQ(RefTipGift::cacheMap.size(), 2u);
    EXPECT_EQ(RefTipGift::cacheMap.at_index(0).first, 5);
    EXPECT_EQ(RefTipGift::cacheMap.at_index(0).second->Desc, "later");
    EXPECT_EQ(RefTipGift::cacheMap.at_index(0).second->TipGiftType, TipGiftType::GoldProduct);
    EXPECT_TRUE(Errors(*log).empty());
    EXPECT_TRUE(log->Contains("LoadTable:<tipgift> end !!! cnt:2"));
}

TEST_F(Tables, MissingColumnsLogErrorA) {
    eng::ScopedLogCapture log;
    RefBoost::cacheMap.clear();
    // The header lacks BoostType, Multiple and IconStr. Each gives one message, and BoostType a
    // second one because the empty text names no member, so four errors are expected and the type
    // falls back to Boost_x2.
    D2TableMgr::LoadByTable(RefBoost::cacheMap,
                            D2TableMgr::LoadTableByText("boost", "b\nIndex\tTime\n1\t30\n", 2, 3));
    const RefBoost* b = RefBoost::GetRef(1);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Time, 30);
    EXPECT_EQ(b->BoostType, BoostType::Boost_x2);
    EXPECT_EQ(Errors(*log),
              (std::vector<std::string>{
                  "表\"RefBoost\"：第3行第BoostType列数据填写错误: ",
                  "字段名BoostType:填写错误 BoostType枚举不存在这个值, 将返回一个默认值",
                  "表\"RefBoost\"：第3行第Multiple列数据填写错误: ",
                  "表\"RefBoost\"：第3行第IconStr列数据填写错误: ",
              }));
    // TearDown does not clear this map, so the test does it itself.
    RefBoost::cacheMap.clear();
}

// A miss returns null as well as logging the row class and the key, so callers have to test the
// pointer.
TEST_F(Tables, GetRefMissLogsThePrefix) {
    eng::ScopedLogCapture log;
    EXPECT_EQ(RefUnits::GetRef(99), nullptr);
    EXPECT_EQ(RefWorld::GetRef(3), nullptr);
    EXPECT_TRUE(log->Contains(eng::LogLevel::Error, "error RefUnits key:99"));
    EXPECT_TRUE(log->Contains(eng::LogLevel::Error, "error RefWorld key:3"));
}

// The list readers are not used by the shipped rows; a row class that does.
struct ListRow : RefBase {
    // The name given here is the one that appears in the log, hence RefList and not ListRow in the
    // messages below.
    COWBELL_REF_ROW(RefList)
    std::vector<int> ints;
    std::vector<TaskType> types;
    std::vector<float> split;
    std::vector<float> none;
    void LoadByLine(const D2Row& v, int l) override {
        // The readers below get only column names, so the base class has to receive the row first.
        RefBase::LoadByLine(v, l);
        ints = GetList<int>("Ints");
        types = GetList<TaskType>("Types");
        // This form splits a text handed to it at the given separator, so its errors cannot name a
        // column.
        split = GetList<float>(GetString("Split"), ',');
        none = GetList<float>("", ',');
    }
};

TEST_F(Tables, ListReaders) {
    eng::ScopedLogCapture log;
    OrderedMap<int, std::unique_ptr<ListRow>> rows;
    D2TableMgr::LoadByTable(
        rows, D2TableMgr::LoadTableByText(
                  "list", "l\nId\tInts\tTypes\tSplit\n1\t1;x;3\thome;Rank\t0.5,y\n", 2, 3));
    ASSERT_EQ(rows.size(), 1u);
    const ListRow& r = *rows.at_index(0).second;
    // A bad piece is logged and left out, not turned into 0: 1;x;3 gives 1 and 3.
    EXPECT_EQ(r.ints, (std::vector<int>{1, 3}));
    EXPECT_EQ(r.types, (std::vector<TaskType>{TaskType::Home, TaskType::Rank}));
    EXPECT_EQ(r.split, (std::vector<float>{0.5f}));
    EXPECT_TRUE(r.none.empty());
    // The reader by column quotes only the bad piece, x, while the reader of a text quotes all of
    // 0.5,y. An empty text gives an empty list but is still logged.
    EXPECT_EQ(Errors(*log), (std::vector<std::string>{
                                "表\"RefList\"：第3行第Ints列数据填写错误: x",
                                "字符串转换失败,原字符串为0.5,y",
                                "原字符串：为空",
                            }));
}

TEST(TableLoader, MissingTableLoadsNothingAndSaysSo) {
    TempDir dir;
    eng::SetContentRoot(dir.path());
    eng::ScopedLogCapture log;
    RefWorld::cacheMap.clear();
    // The folder is empty, so there is no refdata/world to find. The load still runs through to
    // its end message with a count of 0, and pendings is back at 0 afterwards.
    RefDataMgr::Instance().LoadGeneric(RefWorld::cacheMap);
    eng::SetContentRoot("");
    EXPECT_TRUE(RefWorld::cacheMap.empty());
    EXPECT_EQ(RefDataMgr::pendings, 0);
    const int start = log->IndexOf("LoadTable:<world> start ...");
    const int failed = log->IndexOf("Failed Load_RefData from refdata/world");
    const int end = log->IndexOf("LoadTable:<world> end !!! cnt:0");
    // The first index must not be negative and each later one must be larger, which shows that all
    // three messages were logged and in this order.
    EXPECT_GE(start, 0);
    EXPECT_GT(failed, start);
    EXPECT_GT(end, failed);
}

// The routine forms: the table is there after the first step, the registry
// routine announces its (empty) list.
TEST(TableLoader, RoutineForms) {
    eng::Engine engine;
    // Coroutine is called without an object, so a node with a CoDelegator is put into the active
    // scene before the first routine starts.
    engine.scenes().active().CreateRoot("Launch")->AddComponent<CoDelegator>();
    eng::ScopedLogCapture log;
    RefUnits::cacheMap.clear();
    // No content root is set in this test, so the units table must be reachable from the default
    // one. The map is filled before any frame has run.
    eng::RoutineHandle h =
        CoDelegator::Coroutine(RefDataMgr::Instance().Co_LoadGeneric(RefUnits::cacheMap));
    EXPECT_FALSE(RefUnits::cacheMap.empty());
    engine.Frame();
    EXPECT_FALSE(engine.routines().IsRunning(h));
    EXPECT_EQ(RefDataMgr::pendings, 0);
    CoDelegator::Coroutine(RefDataMgr::Instance().Init());
    EXPECT_LT(log->IndexOf("RefDataMgr Init Start!!!"), log->IndexOf("RefDataMgr Init End!!!"));
    // Keeps the comparison above from passing on a negative index for a start message that was
    // never logged.
    EXPECT_GE(log->IndexOf("RefDataMgr Init Start!!!"), 0);
    RefUnits::cacheMap.clear();
}

}  // namespace
