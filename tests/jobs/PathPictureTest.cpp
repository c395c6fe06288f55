#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "demo/Demo.h"
#include "demo/EntityTracks.h"
#include "jobs/OutputGeneration.h"
#include "jobs/PathPicture.h"
#include "map/GameData.h"
#include "script/CameraScript.h"
#include "script/PathEvaluation.h"
#include "support/CoutCapture.h"
#include "support/CraftedMap.h"
#include "support/FileBytes.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/ScriptKeys.h"
#include "support/SyntheticDemo.h"

namespace {

namespace fs = std::filesystem;

// An element of the parsed picture, with its attributes, text and children.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::vector<Element> children;

    std::string operator[](const std::string& attribute) const {
        const auto found = attributes.find(attribute);
        return found == attributes.end() ? "" : found->second;
    }
    double number(const std::string& attribute) const { return std::stod((*this)[attribute]); }
    // Every element below this one, in document order, that the test accepts.
    std::vector<const Element*> all(const std::function<bool(const Element&)>& test) const {
        std::vector<const Element*> found;
        for (const Element& child : children) {
            if (test(child)) found.push_back(&child);
            const std::vector<const Element*> below = child.all(test);
            found.insert(found.end(), below.begin(), below.end());
        }
        return found;
    }
    std::vector<const Element*> ofClass(const std::string& name) const {
        return all([&name](const Element& e) { return e["class"] == name; });
    }
};

Element elementOf(const xmlNode* node) {
    Element element;
    element.name = reinterpret_cast<const char*>(node->name);
    for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
        element.attributes[reinterpret_cast<const char*>(attribute->name)] =
            value ? reinterpret_cast<const char*>(value) : "";
        xmlFree(value);
    }
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) element.children.push_back(elementOf(child));
        if (child->type == XML_TEXT_NODE) element.text += reinterpret_cast<const char*>(child->content);
    }
    return element;
}

// The picture as XML: a parse failure fails the test.
Element parsed(const std::string& text) {
    const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), "picture.svg", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR),
        xmlFreeDoc);
    EXPECT_NE(document, nullptr) << "not well-formed XML";
    if (!document) return {};
    const Element root = elementOf(xmlDocGetRootElement(document.get()));
    EXPECT_EQ(root.name, "svg");
    return root;
}

struct Point {
    double x, y;
};

std::vector<Point> pointsOf(const Element& polyline) {
    std::vector<Point> points;
    std::istringstream in(polyline["points"]);
    for (std::string pair; in >> pair;) {
        const size_t comma = pair.find(',');
        points.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
    }
    return points;
}

std::string sixDecimals(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// How map units reach the page in one level's view, found from two key dots:
// x to the right, y up, one scale for both. The dots stand to a tenth of a
// pixel, so points far from them are found to a little more.
struct PageMapping {
    PageMapping(const Element& a, const Element& b) {
        scale = (b.number("cx") - a.number("cx")) / (b.number("data-x") - a.number("data-x"));
        left = a.number("cx") - scale * a.number("data-x");
        top = a.number("cy") + scale * a.number("data-y");
    }
    Point page(double x, double y) const { return {left + scale * x, top - scale * y}; }
    double scale, left, top;
};

bool near(const Point& a, const Point& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// Every point of one list lies near some point of the other.
void expectSamePoints(const std::vector<Point>& drawn, const std::vector<Point>& expected, double tolerance) {
    ASSERT_FALSE(drawn.empty());
    for (const auto& [from, to] : {std::make_pair(&drawn, &expected), std::make_pair(&expected, &drawn)}) {
        for (const Point& point : *from) {
            EXPECT_TRUE(std::any_of(to->begin(), to->end(), [&](const Point& p) { return near(p, point, tolerance); }))
                << point.x << "," << point.y << " within " << tolerance;
        }
    }
}

class PathPicture : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        dir = freshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Draws the picture to a file and reads it back.
    Element draw(const Demo& demo, const CameraScript& script, GameData game) {
        PathEvaluation evaluation(demo);
        const std::string path = dir + "/path.svg";
        EXPECT_TRUE(drawPathPicture(demo, script, evaluation, game, path));
        return parsed(fileBytes(path));
    }

    std::string dir;
    CoutCapture console;
};

// The sample demo's player walks along x from 0 by 16 units a block,
// 0.1 s apart, from 1.5 s.
CameraScript smoothScript() {
    CameraScript script;
    const ScriptLoad loaded = script.read(
        "2.050000:(100.000000,50.000000,30.000000)->(0.000000,45.000000,0.000000)   "
        "3.050000:(250.000000,-120.000000,30.000000)->(60.000000,180.000000,0.000000)   \n"
        "3.050000:(250.000000,-120.000000,30.000000)->(60.000000,180.000000,0.000000)   "
        "4.550000:(400.000000,80.000000,60.000000)->(0.000000,270.000000,0.000000)   \n"
        "path smooth   \nkey 2.050000 look 1   \n",
        "test");
    EXPECT_TRUE(loaded) << loaded.error;
    return script;
}

// The keys stand where the script puts them, the camera's path runs
// through every pose the output films, and the player's track through his
// positions.
TEST_F(PathPicture, KeysAndPathsAsTheOutputFilmsThem) {
    ASSERT_TRUE(sampleDemo(40).writeTo(dir + "/in.dem"));
    Demo demo;
    ASSERT_TRUE(demo.load(dir + "/in.dem"));
    const CameraScript script = smoothScript();
    const Element svg = draw(demo, script, GameData::none("no game folder given"));

    const std::vector<const Element*> levels = svg.ofClass("level");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ((*levels[0])["data-map"], "sample");
    const std::vector<const Element*> keys = levels[0]->ofClass("key");
    const float expected[3][3] = {{2.05f, 100, 50}, {3.05f, 250, -120}, {4.55f, 400, 80}};
    ASSERT_EQ(keys.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*keys[i])["data-time"], sixDecimals(expected[i][0]));
        EXPECT_EQ((*keys[i])["data-x"], sixDecimals(expected[i][1]));
        EXPECT_EQ((*keys[i])["data-y"], sixDecimals(expected[i][2]));
    }
    const PageMapping mapping(*keys[0], *keys[2]);
    EXPECT_GT(mapping.scale, 0);
    EXPECT_TRUE(near(mapping.page(250, -120), {keys[1]->number("cx"), keys[1]->number("cy")}, 0.1));

    // The output's camera, block by block, from the first key on.
    Demo output;
    {
        PathEvaluation evaluation(demo);
        ASSERT_TRUE(writeOutputDemo(demo, script, evaluation, dir + "/out.dem"));
        ASSERT_TRUE(output.load(dir + "/out.dem"));
    }
    const EntityTracks tracks(output);
    std::vector<Point> filmed;
    for (int32_t block = output.levels[0].playStart; block < output.levels[0].playEnd; ++block) {
        double origin[3];
        if (output.blocks[static_cast<size_t>(block)].time < 2.05f) continue;
        ASSERT_TRUE(tracks.originAt(output.cameraEntity, block, origin));
        filmed.push_back(mapping.page(origin[0], origin[1]));
    }
    const std::vector<const Element*> camera = levels[0]->ofClass("camera");
    ASSERT_EQ(camera.size(), 1u);
    EXPECT_EQ(camera[0]->name, "polyline");
    // Coordinates go to the client in eighths of a unit.
    expectSamePoints(pointsOf(*camera[0]), filmed, mapping.scale / 8 + 0.25);

    std::vector<Point> walked;
    for (int i = 0; i < 40; ++i) walked.push_back(mapping.page(16.0 * i, 0));
    const std::vector<const Element*> player = levels[0]->ofClass("player");
    ASSERT_EQ(player.size(), 1u);
    expectSamePoints(pointsOf(*player[0]), walked, 0.25);

    // From the first key on the keys look at the player, who stands at x 80
    // at 2 s, at 240 at 3 s and 480 at 4.5 s, the blocks that show them. The first key looks along yaw
    // 45, the last along 270 (down the page).
    const std::vector<const Element*> looks = levels[0]->ofClass("look");
    ASSERT_EQ(looks.size(), 3u);
    const float targets[3] = {80, 240, 480};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(
            near({looks[i]->number("x1"), looks[i]->number("y1")}, mapping.page(expected[i][1], expected[i][2]), 0.25));
        EXPECT_TRUE(near({looks[i]->number("x2"), looks[i]->number("y2")}, mapping.page(targets[i], 0), 0.25)) << i;
    }
    const std::vector<const Element*> views = levels[0]->ofClass("view");
    ASSERT_EQ(views.size(), 3u);
    EXPECT_NEAR(views[0]->number("x2") - views[0]->number("x1"), views[0]->number("y1") - views[0]->number("y2"), 0.15);
    EXPECT_GT(views[0]->number("x2"), views[0]->number("x1"));
    EXPECT_NEAR(views[2]->number("x2"), views[2]->number("x1"), 0.15);
    EXPECT_GT(views[2]->number("y2"), views[2]->number("y1"));

    // No map: no plan, and the line that says why, in the picture too.
    EXPECT_TRUE(levels[0]->ofClass("map").empty());
    const std::vector<const Element*> notes = levels[0]->ofClass("note");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->text, "No map for sample: no game folder given");
    const std::vector<std::string> lines = console.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "No map for sample: no game folder given"), 1);
    const std::vector<const Element*> headings = levels[0]->ofClass("heading");
    ASSERT_EQ(headings.size(), 1u);
    EXPECT_EQ(headings[0]->text, "sample \u2014 sample, 1.50 to 5.50");
}

// A large map beyond +-4096, in a pak: its plan is drawn where it lies, on
// the same scale as the keys.
TEST_F(PathPicture, LargeMapFromAPak) {
    ASSERT_TRUE(sampleDemo(20).writeTo(dir + "/in.dem"));
    Demo demo;
    ASSERT_TRUE(demo.load(dir + "/in.dem"));
    fs::create_directories(dir + "/quake/id1");
    const Bytes map = crafted::map(crafted::VERSION_BSP2, {crafted::floorSquare(5000, -7000, 0, 2000)});
    const Bytes pak = crafted::pak({{"maps/sample.bsp", map}});
    std::ofstream(dir + "/quake/id1/pak0.pak", std::ios::binary)
        .write(reinterpret_cast<const char*>(pak.data()), static_cast<std::streamsize>(pak.size()));
    const CameraScript script =
        scriptThrough({CameraKey{1.6f, {-6000, 5000, 0}, {0, 0, 0}}, CameraKey{3.0f, {7000, -5000, 0}, {0, 90, 0}}});
    const Element svg = draw(demo, script, GameData(dir + "/quake"));
    const std::vector<const Element*> levels = svg.ofClass("level");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_TRUE(levels[0]->ofClass("note").empty());
    const std::vector<const Element*> plans = levels[0]->ofClass("map");
    ASSERT_EQ(plans.size(), 1u);
    ASSERT_EQ(plans[0]->children.size(), 1u);
    const std::vector<const Element*> keys = levels[0]->ofClass("key");
    ASSERT_EQ(keys.size(), 2u);
    const PageMapping mapping(*keys[0], *keys[1]);
    // The square's four sides, as move and line commands.
    std::istringstream path((*plans[0]).children[0]["d"]);
    std::vector<Point> corners;
    for (char command; path >> command;) {
        Point point{};
        path >> point.x >> point.y;
        corners.push_back(point);
    }
    expectSamePoints(
        corners,
        {mapping.page(5000, -7000), mapping.page(7000, -7000), mapping.page(7000, -5000), mapping.page(5000, -5000)},
        0.1);
    EXPECT_EQ(corners.size(), 8u);
}

// One view per filmed level, each over its own map, with its own keys.
TEST_F(PathPicture, OneViewPerFilmedLevel) {
    const std::string path = sharedDir() + "/demos-fitz/qsx_switch_666_999_15.dem";
    const std::string quake = sharedDir() + "/quake";
    if (!fs::exists(path) || !fs::exists(quake + "/id1/maps/e1m3.bsp")) GTEST_SKIP() << "no kit demo or maps";
    Demo demo;
    ASSERT_TRUE(demo.load(path));
    ASSERT_EQ(demo.levels.count(), 3);
    const auto keyOn = [&demo](int32_t level, float share, float x) {
        const DemoLevel& on = demo.levels[level];
        return CameraKey{on.firstTime + share * (on.lastTime - on.firstTime), {x, 0, 0}, {0, 0, 0}};
    };
    CameraScript script;
    script.segments.push_back({keyOn(0, 0.2f, 100), keyOn(0, 0.8f, 200)});
    script.segments.push_back({keyOn(2, 0.2f, 300), keyOn(2, 0.8f, 400)});
    const Element svg = draw(demo, script, GameData(quake));
    const std::vector<const Element*> levels = svg.ofClass("level");
    ASSERT_EQ(levels.size(), 2u);
    const char* const maps[] = {"e1m1", "e1m3"};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ((*levels[i])["data-map"], maps[i]);
        const std::vector<const Element*> keys = levels[i]->ofClass("key");
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ((*keys[0])["data-x"], sixDecimals(100.0f + 200 * static_cast<float>(i)));
        ASSERT_EQ(levels[i]->ofClass("map").size(), 1u);
        EXPECT_GT(levels[i]->ofClass("map")[0]->children.at(0)["d"].size(), 1000u);
        EXPECT_EQ(levels[i]->ofClass("camera").size(), 1u);
        EXPECT_FALSE(levels[i]->ofClass("player").empty());
    }
}

// Keys on no level of a demo of several levels film none: no view, and a
// line that says so.
TEST_F(PathPicture, NoFilmedLevel) {
    SyntheticDemo bytes;
    for (const std::string level : {"one", "two"}) {
        bytes.block(wire::concat({wire::serverInfo(level, {"maps/" + level + ".bsp"}, {}), wire::signOnNum(1)}));
        bytes.block(wire::signOnNum(2));
        bytes.block(wire::signOnNum(3));
        for (int i = 0; i < 5; ++i) bytes.block(wire::timeMessage(1.0f + 0.1f * static_cast<float>(i)));
    }
    ASSERT_TRUE(bytes.writeTo(dir + "/in.dem"));
    Demo demo;
    ASSERT_TRUE(demo.load(dir + "/in.dem"));
    ASSERT_EQ(demo.levels.count(), 2);
    const Element svg =
        draw(demo, scriptThrough({keyAt(50, 0), keyAt(60, 10)}), GameData::none("no game folder given"));
    EXPECT_TRUE(svg.ofClass("level").empty());
    const std::vector<std::string> lines = console.lines();
    EXPECT_EQ(lines.back(), "No level is filmed: no camera key lies on a level");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "No map for one: no game folder given"), 0);
}

// Demo text in Quake's characters, with XML's own among them, still makes
// well-formed XML.
TEST_F(PathPicture, QuakeTextInTheHeading) {
    SyntheticDemo bytes;
    bytes.block(
        wire::concat({wire::serverInfo("A&B <x> \"q\" \x80\xe1\x01.", {"maps/m&<.bsp"}, {}), wire::signOnNum(1)}));
    bytes.block(wire::signOnNum(2));
    bytes.block(wire::signOnNum(3));
    for (int i = 0; i < 5; ++i) bytes.block(wire::timeMessage(1.0f + static_cast<float>(i)));
    ASSERT_TRUE(bytes.writeTo(dir + "/in.dem"));
    Demo demo;
    ASSERT_TRUE(demo.load(dir + "/in.dem"));
    const Element svg = draw(demo, scriptThrough({keyAt(2, 0), keyAt(3, 10)}), GameData::none("no game folder given"));
    const std::vector<const Element*> levels = svg.ofClass("level");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ((*levels[0])["data-map"], "m&<");
    EXPECT_EQ(levels[0]->ofClass("heading").at(0)->text, "m&< \u2014 A&B <x> \"q\"  a ., 1.00 to 5.00");
    EXPECT_EQ(levels[0]->ofClass("note").at(0)->text, "No map for m&<: no game folder given");
}

// The kit's own map under a kit demo.
TEST_F(PathPicture, PlanFromTheKitMap) {
    const std::string path = sharedDir() + "/demos-fitz/qs_e1m2_999.dem";
    const std::string quake = sharedDir() + "/quake";
    if (!fs::exists(path) || !fs::exists(quake + "/id1/maps/e1m2.bsp")) GTEST_SKIP() << "no kit demo or map";
    Demo demo;
    ASSERT_TRUE(demo.load(path));
    CameraScript script;
    script.createFromDemo(demo);
    const Element svg = draw(demo, script, GameData(quake));
    const std::vector<const Element*> levels = svg.ofClass("level");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ((*levels[0])["data-map"], "e1m2");
    ASSERT_EQ(levels[0]->ofClass("map").size(), 1u);
    const std::string plan = levels[0]->ofClass("map")[0]->children.at(0)["d"];
    EXPECT_GT(std::count(plan.begin(), plan.end(), 'M'), 1000);
    EXPECT_TRUE(levels[0]->ofClass("note").empty());
    EXPECT_EQ(levels[0]->ofClass("key").size(), 2u);
}

}  // namespace
