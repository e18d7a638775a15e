#pragma once

// Command identifiers shared by the menu, the keys and the toolbar: the
// program's own, and the framework's standard ones with their usual values.
enum CommandId : int {
    ID_GLIDON_PROPERTIES = 32769,
    ID_ANIMAT_PROPERTIES = 32771,
    ID_SIMULATION_PAUSE = 32774,
    ID_SIMULATION_RANDOMIZE = 32776,
    ID_STYLE_ARROW = 32777,
    ID_STYLE_CIRCLE = 32778,
    ID_COLOUR_ENERGY = 32779,
    ID_STYLE_SOLID = 32780,
    ID_COLOUR_AGE = 32781,
    ID_SCALE_ZOOMIN = 32783,
    ID_SCALE_ZOOMOUT = 32784,
    ID_SCALE_RESET = 32785,
    ID_SIMULATION_PLAY = 32789,
    ID_SPEED_FASTER = 32803,
    ID_SPEED_SLOWER = 32804,
    ID_SPEED_SLOWEST = 32805,
    ID_SIMULATION_PROPERTIES = 32806,
    ID_HELP_YET = 32808,
    ID_HELP_GET = 32809,
    ID_HELP_AROUND = 32810,
    ID_HELP_TO = 32811,
    ID_HELP_IT = 32812,
    ID_HELP_EVENTUALLY = 32813,
    ID_EFFECTS_TRAILS = 32814,
    ID_SIMULATION_HUMAN = 32817,
    ID_EFFECTS_VISION = 32820,

    // The Observe menu, beside the commands above.
    ID_OBSERVE_STATISTICS = 33100,
    ID_OBSERVE_BRAIN = 33101,
    ID_OBSERVE_STEP = 33102,
    ID_OBSERVE_DRAW_NOTHING = 33103,
    ID_OBSERVE_FOLLOW = 33104,
    ID_OBSERVE_SELECT_FITTEST = 33105,
    ID_OBSERVE_SELECT_OLDEST = 33106,
    ID_OBSERVE_COLOUR_FAMILY = 33107,
    ID_OBSERVE_EXPORT_PICTURE = 33108,
    ID_OBSERVE_EXPORT_STATISTICS = 33109,
    ID_OBSERVE_RECORD = 33110,
    // The research exports: the phylogeny (Observe) and the settings log (File).
    ID_OBSERVE_EXPORT_PHYLOGENY = 33140,
    ID_FILE_EXPORT_SETTINGS_LOG = 33141,

    // The researcher's bench: framing the view, stop conditions, the world's
    // facts, the family tree and the population's traits, and help.
    ID_VIEW_ZOOM_FIT = 33200,
    ID_VIEW_ZOOM_SELECTION = 33201,
    ID_VIEW_REFRESH = 33202,
    ID_SIMULATION_RUN_UNTIL = 33203,
    ID_SIMULATION_WORLD_INFO = 33204,
    ID_OBSERVE_FAMILY_TREE = 33205,
    ID_OBSERVE_POPULATION = 33206,
    ID_HELP_USER_GUIDE = 33207,
    ID_HELP_SHORTCUTS = 33208,

    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57608,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_FILE4 = 57619,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

// The message boxes' caption.
inline constexpr const char* kAppTitle = "QUORVEL Windows Application";
// The file dialogs' filter and the extension of a saved world.
inline constexpr const char* kFileFilter = "QUORVEL Files (*.sim)";
inline constexpr const char* kFileExtension = "sim";
// The title of a world that has no file yet.
inline constexpr const char* kDocumentBaseName = "Quorvel";
