package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.Device;
import com.qel.sysmgt.raidmgr.api.Session;
import com.qel.sysmgt.raidmgr.api.VrxException;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;

/**
 * The bash completion script of vrxctl, made from the command table: the commands, each command's
 * options and the words its places take, and tags of the kind a place names, which the script asks
 * `vrxctl tags KIND` for when TAB is pressed (on the engine the user's vrxctl reaches).
 */
final class Completion {
    /** The kinds of tag a place's name can say, in the order they are looked for in it. */
    private static final List<String> TAG_KINDS = List.of("CONTROLLER", "ARRAY", "ENCLOSURE", "DISK", "DEVICE");
    private static final String GLOBAL_OPTIONS = "--json --trace --verbose --bridge --help --version";

    private Completion() {
    }

    static void register(CommandTable table) {
        table.addLocal("completion", "", "the bash completion script: commands, options, words and tags of the right kind",
                "source <(vrxctl completion)", call -> call.context().out().print(script(Commands.all())));
        table.add("tags", "[controller|disk|array|enclosure|device]",
                "the tags of the objects of a kind (a disk includes hot spares, a device every disk, enclosure"
                        + " processor and array), one a line",
                "vrxctl tags controller", Completion::tags);
    }

    /** The kind of tag a place takes: "controller", ..., "" for any object, null for no tag. */
    static String tagKind(String place) {
        String name = place.replace("...", "");
        if (!name.endsWith("TAG")) {
            return null;
        }
        for (String kind : TAG_KINDS) {
            if (name.contains(kind)) {
                return kind.toLowerCase(Locale.ROOT);
            }
        }
        return "";
    }

    private static void tags(Call call) throws CommandFailure, VrxException {
        String kind = call.text("controller|disk|array|enclosure|device");
        Session session = call.session();
        List<Integer> tags = new ArrayList<>();
        if (kind == null || kind.equals("controller")) {
            session.controllers().list().forEach(c -> tags.add(c.tag()));
        }
        for (Device device : session.devices().list()) {
            if (kind == null || kind.equals("device") || kind.equals(kindOf(device))) {
                tags.add(device.tag());
            }
        }
        if (kind == null || kind.equals("device") || kind.equals("array")) {
            DeviceView.ofArrays(session.arrays().list()).forEach(view -> tags.add(view.device().tag()));
        }
        call.answer(Tags.numbers(tags), () -> tags.isEmpty() ? "" : Tags.joined(tags).replace(' ', '\n') + "\n");
    }

    /** The kind word of a physical device as the tag places name them: a hot spare is a disk too. */
    private static String kindOf(Device device) {
        return switch (device.kind()) {
            case DISK, HOT_SPARE -> "disk";
            case ENCLOSURE -> "enclosure";
            default -> "device";
        };
    }

    private static String script(CommandTable commands) {
        List<String> names = commands.all().stream().map(CommandTable.Command::name).toList();
        StringBuilder places = new StringBuilder();
        StringBuilder options = new StringBuilder();
        Set<String> valued = new TreeSet<>();
        for (CommandTable.Command command : commands.all()) {
            List<String> words = new ArrayList<>();
            for (String place : command.grammar().placeNames()) {
                words.add(completed(place, names) + (place.endsWith("...") ? "..." : ""));
            }
            places.append(String.format("  [%s]=%s%n", command.name(), quoted(String.join(" ", words))));
            List<String> flags = new ArrayList<>();
            for (Map.Entry<String, Boolean> option : command.grammar().declaredOptions().entrySet()) {
                flags.add(option.getKey());
                if (option.getValue()) {
                    valued.add(option.getKey());
                }
            }
            options.append(String.format("  [%s]=%s%n", command.name(), quoted(String.join(" ", flags))));
        }
        return TEMPLATE.replace("@COMMANDS@", String.join(" ", names)).replace("@GLOBALS@", GLOBAL_OPTIONS)
                .replace("@PLACES@", places).replace("@OPTIONS@", options).replace("@VALUED@", String.join(" ", valued));
    }

    /** What completes a place: "@kind" for tags, "=" files, the words of a choice, "-" nothing. */
    private static String completed(String place, List<String> commandNames) {
        String name = place.replace("...", "");
        String kind = tagKind(name);
        if (kind != null) {
            return "@" + kind;
        }
        return switch (name) {
            case "FILE" -> "=";
            case "COMMAND" -> String.join("|", commandNames);
            default -> name.equals(name.toUpperCase(Locale.ROOT)) ? "-" : name;
        };
    }

    private static String quoted(String words) {
        return "'" + words + "'";
    }

    /*
     * A place is "=" (files), "-" (a text of the user's: nothing offered), "@kind" (tags: "@" alone
     * any object), or the words it takes ("on|off"); "..." after it repeats it.
     */
    private static final String TEMPLATE = """
            # bash completion for vrxctl (made by `vrxctl completion`)
            declare -A _vrxctl_places=(
            @PLACES@)
            declare -A _vrxctl_options=(
            @OPTIONS@)
            _vrxctl_valued=" --bridge @VALUED@ "
            _vrxctl_paths=" --bridge --classpath "

            _vrxctl() {
              local cur=${COMP_WORDS[COMP_CWORD]} command="" index=0 i word
              COMPREPLY=()
              for ((i = 1; i < COMP_CWORD; i++)); do
                word=${COMP_WORDS[i]}
                if [[ $word == -* ]]; then
                  [[ $_vrxctl_valued == *" $word "* ]] && ((i++))
                elif [[ -z $command ]]; then
                  command=$word
                else
                  ((index++))
                fi
              done
              if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "@GLOBALS@ ${_vrxctl_options[$command]}" -- "$cur"))
                return
              fi
              if [[ $_vrxctl_valued == *" ${COMP_WORDS[COMP_CWORD-1]} "* ]]; then
                [[ $_vrxctl_paths == *" ${COMP_WORDS[COMP_CWORD-1]} "* ]] && COMPREPLY=($(compgen -f -- "$cur"))
                return
              fi
              if [[ -z $command ]]; then
                COMPREPLY=($(compgen -W "@COMMANDS@" -- "$cur"))
                return
              fi
              local places=(${_vrxctl_places[$command]}) place
              ((${#places[@]})) || return
              if ((index < ${#places[@]})); then
                place=${places[index]}
              else
                place=${places[-1]}
                [[ $place == *... ]] || return
              fi
              place=${place%...}
              case $place in
                =) COMPREPLY=($(compgen -f -- "$cur")) ;;
                -) ;;
                @*) COMPREPLY=($(compgen -W "$("${COMP_WORDS[0]}" tags ${place#@} 2>/dev/null)" -- "$cur")) ;;
                *) COMPREPLY=($(compgen -W "${place//|/ }" -- "$cur")) ;;
              esac
            }
            complete -F _vrxctl vrxctl
            """;
}
