# The floors of the source tree, from the ground up: for each, its library,
# the floors below it that its files may include (and whose libraries it
# links) and every one of its files. This is the one list of a floor's
# files: the programs, the Python module and the web edition all build from
# it (cmake/floors.cmake), so a file added to a floor is added here, once.
#
#   quorvel_base    base/    shared ground pieces
#   quorvel_glidon  glidon/  the body, its settings, the impact
#   quorvel_animat  animat/  brains, genomes, senses
#   quorvel_world   world/   the world, both cycles, statistics, the settings
#   quorvel_io      io/      the ".sim" file and safe saving
#   quorvel_view    view/    drawing against an abstract surface, dialog data
#   quorvel_cli     cli/     the headless runner quorvel-sim
#   quorvel_gui     app/     the Qt desktop program quorvel
#   quorvel_web     web/     the web edition's page functions (web/CMakeLists.txt)
#   quorvel_python  python/  the Python module (python/CMakeLists.txt)

quorvel_floor(base quorvel_base
  SOURCES
    build_info.cpp build_info.h call_records.cpp call_records.h colour.h content_digest.cpp content_digest.h
    correct_atan2.cpp correct_sin_cos.cpp correct_trig.h dialog_exchange.cpp dialog_exchange.h double_bits.h double_double.h
    draw_limits.h draw_records.h draw_surface.h fixed_point.h null_surface.h number_text.cpp number_text.h
    parallel_loop.h parse_integer.cpp
    parse_integer.h prefetch.h trig_phases.h trig_slow_path.cpp trig_slow_path.h trig_tables.cpp trig_tables.h
    usable_cores.cpp usable_cores.h window_geometry.h world_limits.h)

quorvel_floor(glidon quorvel_glidon
  MAY_INCLUDE base
  SOURCES
    angle.cpp angle.h bearing.h fixed_width.h glidon.cpp glidon.h
    glidon_params.cpp glidon_params.h human_glidon.cpp human_glidon.h impact.cpp random.h)

quorvel_floor(animat quorvel_animat
  MAY_INCLUDE base glidon
  SOURCES
    animat.cpp animat.h animat_params.cpp animat_params.h brain.cpp brain.h brain_copy.cpp brain_node.cpp
    brain_sums.cpp brain_sums.h
    breeding.cpp genome.cpp genome.h genome_diversity.cpp genome_diversity.h homogenesis.cpp
    homogenesis.h link_relevance.cpp link_relevance.h neural_glidon.cpp neural_glidon.h place_offspring.cpp
    sense_pair.cpp sight.h think_and_move.cpp)

quorvel_floor(world quorvel_world
  MAY_INCLUDE base glidon animat
  LINKS Threads::Threads
  SOURCES
    advance.cpp bucket_history.h document.h fast_contact_apply.cpp fast_cycle.cpp fast_cycle.h fast_grid.cpp fast_human.cpp
    fast_life_pass.cpp fast_mating_sweep.cpp fast_member_geometry.cpp fast_ordered_pass.cpp
    fast_sector_search.cpp fast_sight.cpp fast_state.h fast_sweep.cpp human_command.cpp lineage.cpp lineage.h
    new_document.cpp non_finite.cpp non_finite.h observer_list.cpp observer_list.h phylogeny.cpp phylogeny.h phylogeny_watch.cpp
    phylogeny_watch.h quorvel_doc.cpp quorvel_doc.h reference_contact_pass.cpp replacement.cpp run_cycle.cpp
    run_settings.cpp run_settings.h sector_test.h settings_log.cpp settings_log.h settings_table.cpp
    settings_table.h stats_recorder.cpp stats_recorder.h stop_condition.cpp stop_condition.h wake_signal.h worker_pool.cpp
    worker_pool.h world_commands.cpp world_observer.h world_stats.cpp world_stats.h)

quorvel_floor(io quorvel_io
  MAY_INCLUDE base glidon animat world
  SOURCES
    archive.cpp archive.h archive_error.h document_error.h document_files.cpp document_files.h safe_save.cpp safe_save_posix.cpp safe_save_system.h
    safe_save.h safe_save_windows.cpp serialize.cpp serialize.h world_bytes.cpp world_bytes.h world_file_length.cpp
    world_file_length.h)

quorvel_floor(view quorvel_view
  MAY_INCLUDE base glidon animat world io
  SOURCES
    animat_dialogs.cpp animat_dialogs.h animat_drawing.cpp animat_drawing.h brain_layout.cpp brain_layout.h
    colour_maxima.h dialog_host.h drawn_glidon.cpp drawn_glidon.h drawn_vision.h family_colour.cpp family_colour.h
    family_tree_layout.cpp family_tree_layout.h
    glidon_colour.cpp glidon_colour.h glidon_dialogs.cpp glidon_dialogs.h glidon_drawing.cpp glidon_drawing.h
    pick_and_edit.cpp pick_and_edit.h trait_histograms.cpp trait_histograms.h view_mapping.cpp view_mapping.h
    welcome_data.cpp welcome_data.h world_dialogs.cpp world_dialogs.h world_drawing.cpp world_drawing.h
    world_picture.cpp world_picture.h)

# The runner: its library (for the tests) and its program. It steps the world
# without drawing it: view/ is not among its floors.
quorvel_floor(cli quorvel_cli
  MAY_INCLUDE base glidon animat world io
  SOURCES
    atomic_file.cpp atomic_file.h csv_table.cpp csv_table.h gather_command.cpp gather_command.h
    genomes_report.cpp genomes_report.h line_file.cpp line_file.h lineage_report.cpp lineage_report.h
    manifest.cpp manifest.h manifest_rows.cpp manifest_rows.h output_check.cpp output_check.h
    phylogeny_report.cpp phylogeny_report.h platform.cpp platform.h report_file.cpp report_file.h run_command.cpp
    run_command.h
    run_row.cpp run_row.h settings_schedule.cpp settings_schedule.h sim_options.cpp sim_options.h sim_runner.cpp
    sim_runner.h sim_world.cpp sim_world.h stop_signals.cpp stop_signals.h subcommands.cpp subcommands.h
    sweep_command.cpp sweep_command.h
  PROGRAM_SOURCES main.cpp)

# The top floor beside the runner: it may include the whole core, not cli/.
quorvel_floor(app quorvel_gui
  MAY_INCLUDE base glidon animat world io view
  LINKS Qt6::Widgets Qt6::PrintSupport Qt6::Charts Qt6::Svg
  SOURCES
    about_dialog.cpp about_dialog.h app_settings.cpp app_settings.h brain_dock.cpp brain_dock.h brain_view.cpp
    brain_view.h canvas/drawing_cache.h canvas/painter_geometry.h canvas/painter_surface.cpp
    canvas/painter_surface.h canvas/painter_surface_replay.cpp canvas/pen_state.h canvas/piece_planner.cpp
    canvas/piece_planner.h canvas/planned_records.cpp canvas/planned_records.h canvas/replay_plan.h
    canvas/shape_stamps.cpp canvas/shape_stamps.h command_ids.h command_table.cpp command_table.h
    dialogs/animat_properties_dlg.cpp dialogs/animat_properties_dlg.h dialogs/dialog_message.cpp
    dialogs/dialog_message.h dialogs/edit_animat_dlg.cpp dialogs/edit_animat_dlg.h dialogs/edit_glidon_dlg.cpp
    dialogs/edit_glidon_dlg.h dialogs/field_dialog.cpp dialogs/field_dialog.h dialogs/glidon_properties_dlg.cpp
    dialogs/glidon_properties_dlg.h dialogs/message_box.cpp dialogs/message_box.h dialogs/qt_dialog_host.cpp
    dialogs/qt_dialog_host.h dialogs/welcome_dlg.cpp dialogs/welcome_dlg.h export_file.cpp export_file.h
    family_tree_window.cpp family_tree_window.h figure_format.cpp figure_format.h frame_parts.h frame_recorder.cpp
    frame_recorder.h help_windows.cpp help_windows.h idle_driver.cpp idle_driver.h large_world_text.cpp large_world_text.h lock_keys.cpp
    lock_keys.h main_frame.cpp main_frame.h main_frame_files.cpp main_frame_files.h main_frame_print.cpp observe_controller.cpp
    observe_controller.h observe_icons.cpp observe_icons.h picture_export.cpp picture_export.h
    population_window.cpp population_window.h quorvel_app.cpp quorvel_app.h quorvel_view.cpp quorvel_view.h
    recent_files.cpp recent_files.h record_mode.cpp record_mode.h run_until_dialog.cpp run_until_dialog.h
    screenshot_mode.cpp screenshot_mode.h selection.cpp selection.h stats_dock.cpp stats_dock.h text_strip.cpp
    text_strip.h toolbar_icons.cpp toolbar_icons.h world_tools.cpp world_tools.h
  PROGRAM_SOURCES main.cpp)

# The web edition's functions for its page, compiled into its WebAssembly
# modules (web/CMakeLists.txt).
quorvel_floor(web quorvel_web
  MAY_INCLUDE base glidon animat world io view
  SOURCES
    command_surface.cpp command_surface.h form_host.cpp form_host.h web_api.cpp web_world.cpp web_world.h)

# The Python module, on the runner's way of making a world (cli/sim_world).
quorvel_floor(python quorvel_python
  MAY_INCLUDE base glidon animat world io cli
  SOURCES
    module.cpp world_handle.cpp world_handle.h world_settings.cpp world_settings.h)
