#pragma once
#include <functional>
#include <memory>

#include "animat/animat.h"
#include "view/animat_dialogs.h"
#include "view/glidon_dialogs.h"
#include "glidon/random.h"
#include "raster_surface.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"
#include "view/dialog_host.h"
#include "world/quorvel_doc.h"
#include "view/welcome_data.h"

// A view that lends a raster as its client surface, as the program's window
// lends its canvas, and remembers how the world last drew through it.
class RasterView {
public:
    RasterSurface surface{400, 300};
    int calls = 0;

    void WithClientSurface(const std::function<void(DrawSurface&)>& draw)
    {
        ++calls;
        surface.ClearLog();
        draw(surface);
    }
    // What a command asked for, drawn as the window draws it.
    void DrawCommand(WorldPicture& picture, RedrawNeed need)
    {
        if (need != RedrawNeed::kNone) {
            WithClientSurface([&](DrawSurface& s) { Redraw(picture, s, need); });
        }
    }
    // The Human command as the window runs it.
    void Human(WorldPicture& picture)
    {
        WithClientSurface([&](DrawSurface& s) { SimulationHuman(picture, s); });
    }
    // True if the last draw began by blanking the surface.
    bool LastDrawCleared() const
    {
        return !surface.Log().empty() && surface.Log().front().rfind("fill 0,0,400,300", 0) == 0;
    }
};

// Dialogs answered by the test: every dialog ends with the answer given, and
// onOpen runs while it is open.
class ScriptedHost : public DialogHost {
public:
    bool answer = false;
    int opened = 0;
    std::function<void()> onOpen;

    bool RunWelcome(WelcomeData& d) override { return Run(d); }
    bool RunGlidonProperties(GlidonPropertiesData& d) override { return Run(d); }
    bool RunEditGlidon(EditGlidonData& d) override { return Run(d); }
    bool RunAnimatProperties(AnimatPropertiesData& d) override { return Run(d); }
    bool RunEditAnimat(EditAnimatData& d) override { return Run(d); }

private:
    bool Run(DialogData& data)
    {
        ++opened;
        if (onOpen) {
            onOpen();
        }
        return answer && !data.Accept().has_value();
    }
};

// A world of a few members shown in a 400 x 300 raster view at 200 pixels
// per world unit. The tests draw through the view as the program does; the
// picture is what the view remembers of each glidon it drew.
struct WorldFixture {
    std::unique_ptr<CQuorvelDoc> doc;
    RasterView view;
    std::unique_ptr<WorldPicture> picture;

    explicit WorldFixture(int members = 5)
    {
        doc = std::make_unique<CQuorvelDoc>();
        doc->m_glidonParams.FitToWindow(WindowRect{0, 0, 400, 300});
        doc->m_glidonParams.scale = 200.0;
        picture = std::make_unique<WorldPicture>(*doc);
        doc->SetPopulation(members);
    }

    CAnimat& Member(int i) { return *doc->m_animats[i]; }
    CDrawnGlidon& Drawn(int i) { return picture->Drawn(i); }
    DrawnVision& Vision(int i) { return picture->Vision(i); }

    // Puts member i at a world point facing up.
    void Put(int i, double x, double y)
    {
        Member(i).m_x = x;
        Member(i).m_y = y;
        Member(i).m_heading = 0.0;
    }
};
