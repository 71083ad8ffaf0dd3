# One static library per area (the pet's data is split in layers so that none needs a library
# above it); each links only the libraries below it, so tailwick-cli pulls in text, json,
# platform, ipc and hooks and nothing that draws.
function(tailwick_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(tailwick_${name} STATIC ${ARG_SOURCES})
  target_include_directories(tailwick_${name} PUBLIC ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(tailwick_${name} PUBLIC ${ARG_DEPENDS})
endfunction()

tailwick_library(text
  SOURCES src/text/utf8.cc src/text/unicode_text.cc src/text/graphemes.cc
  DEPENDS ${UTF8PROC_LIBRARY})
target_include_directories(tailwick_text PRIVATE ${UTF8PROC_INCLUDE_DIR})
target_compile_definitions(tailwick_text PRIVATE UTF8PROC_STATIC)

tailwick_library(json
  SOURCES src/json/json_reader.cc src/json/json_writer.cc src/json/record_reader.cc
  DEPENDS nlohmann_json::nlohmann_json tailwick_text)

tailwick_library(platform
  SOURCES src/platform/paths.cc src/platform/stdin_reader.cc src/platform/child_process.cc
    src/platform/atomic_file.cc src/platform/memory_reuse.cc src/platform/set_aside.cc)

tailwick_library(ipc
  SOURCES src/ipc/ipc_message.cc src/ipc/ipc_client.cc
  DEPENDS tailwick_text tailwick_json tailwick_platform)

tailwick_library(hooks
  SOURCES
    src/hooks/ai_coding_tool.cc
    src/hooks/agent_hook_spec.cc
    src/hooks/tool_configuration.cc
    src/hooks/tool_detection.cc
    src/hooks/ai_hook_bridge_error.cc
    src/hooks/hook_helpers.cc
    src/hooks/event_rules.cc
    src/hooks/tool_translators.cc
    src/hooks/generic_translators.cc
    src/hooks/hook_command_text.cc
    src/hooks/json_config_file.cc
    src/hooks/hook_lists.cc
    src/hooks/json_hook_installer.cc
    src/hooks/codex_notify_line.cc
    src/hooks/settings_hook_files.cc
    src/hooks/standalone_hook_files.cc
    src/hooks/install_dispatch.cc
    src/hooks/install_state.cc
  DEPENDS tailwick_ipc tailwick_text tailwick_json tailwick_platform)
# Hook entries name the installed tailwick-cli when no other copy is found.
target_compile_definitions(tailwick_hooks PRIVATE
  TAILWICK_INSTALL_BINDIR="${CMAKE_INSTALL_FULL_BINDIR}")

# The dog's look (colours, breeds and palettes), below everything that names a colour; then the
# pet's data: the animation and sprite documents, the spring and the loader; the dog profile; then
# the behaviour engine and its pose.
tailwick_library(look
  SOURCES src/look/color_rgba.cc src/look/palette.cc src/look/breed_preset.cc
  DEPENDS tailwick_json tailwick_text)

tailwick_library(specs
  SOURCES
    src/pet/pet_state.cc
    src/pet/animation_spec.cc
    src/pet/sprite_bank.cc
    src/pet/spring_physics.cc
    src/pet/spec_loader.cc
  DEPENDS tailwick_look tailwick_json tailwick_platform)
# A development build finds the repository's shared/spec from the loader's own source folder; an
# installed one finds its resources from the folder of its executable.
file(RELATIVE_PATH TAILWICK_RESOURCES_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/tailwick)
target_compile_definitions(tailwick_specs PRIVATE
  TAILWICK_SPEC_SOURCE_DIR="${PROJECT_SOURCE_DIR}/src/pet"
  TAILWICK_RESOURCES_FROM_BINDIR="${TAILWICK_RESOURCES_FROM_BINDIR}")

tailwick_library(profile
  SOURCES src/profile/dog_profile.cc
  DEPENDS tailwick_specs tailwick_look tailwick_text tailwick_json)

tailwick_library(pet
  SOURCES
    src/pet/pet_pose.cc
    src/pet/bubble_ellipsis.cc
    src/pet/machine_steps.cc
    src/pet/state_selection.cc
    src/pet/pet_state_machine.cc
    src/pet/pet_state_machine_settings.cc
    src/pet/pet_state_machine_tick.cc
    src/pet/pet_state_machine_pose.cc
  DEPENDS tailwick_profile tailwick_specs tailwick_ipc)

# The renderers: the pixel compositor and the vector dog, drawn with cairo behind one adapter
# (src/render/canvas.cc) and text laid out with pango (src/render/text_line.cc); the PNG writer is
# our own.
tailwick_library(render
  SOURCES
    src/render/accent_color.cc
    src/render/rgba_image.cc
    src/render/deflate.cc
    src/render/png_writer.cc
    src/render/frame_render_key.cc
    src/render/dog_picture_key.cc
    src/render/pixel_compositor.cc
    src/render/path.cc
    src/render/canvas.cc
    src/render/shared_shapes.cc
    src/render/head.cc
    src/render/ears.cc
    src/render/face.cc
    src/render/collar_and_charms.cc
    src/render/accessories.cc
    src/render/mini_keyboard.cc
    src/render/effects.cc
    src/render/standing_pose.cc
    src/render/sleeping_pose.cc
    src/render/dog_layers.cc
    src/render/chibi_dog_renderer.cc
    src/render/text_line.cc
    src/render/pup_card.cc
    src/render/contact_sheet.cc
  DEPENDS tailwick_pet tailwick_profile tailwick_specs tailwick_look tailwick_platform
    tailwick_text)
target_link_libraries(tailwick_render PRIVATE PkgConfig::CAIRO PkgConfig::FONTCONFIG
  PkgConfig::PANGOCAIRO)

# The focus timer with its treat count in the per-user defaults store, and the reminders store.
tailwick_library(wellness
  SOURCES
    src/wellness/date_time.cc
    src/wellness/local_calendar.cc
    src/wellness/uuid.cc
    src/wellness/defaults_store.cc
    src/wellness/focus_phase.cc
    src/wellness/focus_manager.cc
    src/wellness/reminder_item.cc
    src/wellness/reminders_snapshot.cc
    src/wellness/reminders_file.cc
    src/wellness/reminders_store.cc
  DEPENDS tailwick_profile tailwick_json tailwick_platform tailwick_text)

# The update manifest, version comparison and the vetting of download addresses.
set(TAILWICK_RELEASE_HOST "tailwick.app" CACHE STRING
  "The product's web host: update downloads may come from it")
set(TAILWICK_RELEASE_API_HOST "api.tailwick.app" CACHE STRING
  "The update service's API host: update downloads may come from it")
tailwick_library(update
  SOURCES src/update/update_manifest.cc src/update/version_comparator.cc src/update/url_parts.cc
  DEPENDS tailwick_json tailwick_text)
target_compile_definitions(tailwick_update PRIVATE
  TAILWICK_RELEASE_HOST="${TAILWICK_RELEASE_HOST}"
  TAILWICK_RELEASE_API_HOST="${TAILWICK_RELEASE_API_HOST}")
