#pragma once
// Keeps the floating labels of the portals and towers readable (hit points, the spawn timer,
// "Unlock lvl N"). They are drawn at a fixed size on the screen wherever their spawner stands, so a
// portal near the screen's side has its label cut, and from four towers on the towers' labels run
// into each other. Every frame, after the camera has moved, each spawner's label group is pulled
// inside the screen's sides and lifted clear of the groups already placed on its side of the field.
// Only the label canvases move; the spawners and everything they decide stay where they are.
#include "engine/core/Behaviour.h"
#include "engine/core/Camera.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CharSpawner;
namespace engine::ui {
class Canvas;
class Slider;
class Text;
class TextMeasure;
}  // namespace engine::ui

class SpawnerLabelLayout : public engine::Behaviour {
public:
    // Screen canvas units (1080 across), y down from the top of the screen.
    struct Box {
        glm::vec2 min{0.f}, max{0.f};
    };
    static constexpr float EDGE_MARGIN = 16.f;  // kept free at the screen's sides
    static constexpr float GAP = 6.f;           // between two label groups

    // Where each group goes, as an offset from where it stands: inside [EDGE_MARGIN, width -
    // EDGE_MARGIN] across, then, taken from left to right, lifted above every group placed before
    // it that it would touch.
    static std::vector<glm::vec2> Arrange(const std::vector<Box>& boxes, float screenWidth);
    // The same into `out`, with working lists kept by the caller from frame to frame.
    struct ArrangeLists {
        std::vector<std::size_t> order;
        std::vector<Box> placed;
    };
    static void Arrange(const std::vector<Box>& boxes, float screenWidth, ArrangeLists& lists, std::vector<glm::vec2>& out);

    // The label group of a spawner as it is drawn now (empty when nothing of it shows).
    static bool GroupBox(const engine::Entity& canvas, Box& out);

    // How many times one side's groups were found exactly as the frame before (the camera, every
    // label and every group's place) and left where they stood, unmeasured.
    std::uint64_t KeptLays() const { return mKeptLays; }

protected:
    void late_tick() override;
    // What was kept of the label trees is let go: while off, the layout sees nothing of them.
    void on_disable() override;

private:
    // What every group of a frame is measured with: the main camera's projection, the canvas scale
    // and the text measure, found once a frame instead of once a group or a label.
    struct View {
        const engine::Camera* camera = nullptr;
        engine::Camera::Projection projection;
        float scale = 0.f;
        const engine::ui::TextMeasure* measure = nullptr;
    };
    static bool ViewOf(engine::Engine& eng, View& out);
    // The sliders and texts of a label tree with the frames of their nodes, as one walk down the
    // tree finds them. Kept from frame to frame while the tree reports no change (the canvas's
    // change count) or, when it does, while the nodes the labels hang from report none and the
    // rest of the tree keeps its shape (a spawn bar's fill moves every frame, which bears on no
    // label). The texts' own fields, which may be written without a report, are read anew.
    struct Labels {
        struct SliderAt {
            const engine::ui::Slider* slider;
            engine::ui::NodeFrame frame;
        };
        struct TextAt {
            const engine::ui::Text* text;
            engine::ui::NodeFrame frame;
        };
        // A node the walk went into, in walk order.
        struct NodeAt {
            const engine::Transform* node;
            std::vector<engine::Transform*> children;
            std::vector<bool> skipped;  // per child: inactive or going, not walked into
            std::uint32_t uiChanges;
            std::uint32_t componentVersion;
            bool carries = false;  // it or a node below it carries a label: its frame is used
        };
        const engine::ui::Canvas* canvas = nullptr;
        std::uint64_t changes = 0;
        glm::ivec2 screen{0};
        bool kept = false;  // found from a tree whose every change that matters is reported
        std::vector<SliderAt> sliders;
        std::vector<TextAt> texts;
        std::vector<NodeAt> nodes;
        // What the group's box was last worked out from, and the box: while all of it reads the
        // same, the box is the same. Dropped whenever the tree is walked again.
        struct Link {
            const engine::Transform* parent;
            glm::vec3 position;
            glm::quat rotation;
            glm::vec3 scale;
        };
        struct TextSeen {
            bool shown;
            std::string text;
            engine::ui::TextAnchor alignment;
            float size;
        };
        struct Measured {
            bool valid = false;
            engine::Camera::Projection projection;
            float scale = 0.f;
            const engine::ui::TextMeasure* measure = nullptr;
            unsigned generation = 0;
            glm::quat rotation{1.f, 0.f, 0.f, 0.f};  // the canvas's own; its position is the layout's
            glm::vec3 localScale{1.f};
            std::vector<Link> chain;  // the canvas's parent and up, each with its parent and pose
            std::vector<bool> sliders;
            std::vector<TextSeen> texts;
            glm::mat4 parentWorld{1.f};
            bool any = false;
            Box box;
        } measured;
    };
    // Brings `labels` up to date with the canvas tree (false: the object carries no canvas).
    static bool Gather(const engine::Entity& canvas, Labels& labels);
    // One node of the walk Gather makes: true when it or a node below it carries a label.
    static bool Collect(const engine::Entity& e, const engine::ui::NodeFrame& frame, Labels& out);
    // The nodes of `labels` still stand as they were walked (from node `at` on, advanced).
    static bool SameShape(const engine::Transform& t, const Labels& labels, std::size_t& at);
    // The group's box as `labels.measured` holds it, when nothing it was worked out from changed.
    static bool Unchanged(const engine::Entity& canvas, const View& view, const Labels& labels);
    static void Remember(const engine::Entity& canvas, const View& view, const glm::mat4& parentWorld, bool any, const Box& box,
                         Labels& labels);
    // GroupBox with the canvas's world matrix given (where it would stand at its home) and its
    // labels gathered.
    static bool GroupBoxAt(const glm::mat4& root, const View& view, const Labels& labels, Box& out);
    struct Placed {
        engine::Ref<engine::Entity> canvas;
        glm::vec3 home{0.f};  // its local position as the template set it
        Labels labels;
    };
    // One side's groups as the last frame laid them: while the same groups come with the same boxes
    // under the same camera, they go where they went.
    struct LastLay {
        bool valid = false;
        std::vector<const engine::Entity*> canvases;
        std::vector<glm::vec3> locals;
        float width = 0.f;
        glm::vec3 right{0.f};
    };
    void Lay(const std::vector<engine::Ref<CharSpawner>>& spawners, const View& view, LastLay& last);
    Placed& Home(engine::Entity& canvas);

    std::vector<Placed> mPlaced;
    // One side's groups of a frame (kept to save their allocation every frame).
    struct Group {
        engine::Entity* canvas;
        glm::vec3 home;
        glm::mat4 parentWorld;  // the world matrix of the canvas's parent, the same all through Lay
        bool hasParent;
        const glm::mat4* parentWorldOrNull() const { return hasParent ? &parentWorld : nullptr; }
    };
    std::vector<Group> mGroups;
    std::vector<Box> mBoxes;
    ArrangeLists mArrangeLists;
    std::vector<glm::vec2> mOffsets;
    LastLay mLastEnemy, mLastPlayer;
    std::uint64_t mKeptLays = 0;
};
