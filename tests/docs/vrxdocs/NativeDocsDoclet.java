package vrxdocs;

import com.sun.source.doctree.AttributeTree;
import com.sun.source.doctree.DocCommentTree;
import com.sun.source.doctree.DocTree;
import com.sun.source.doctree.EndElementTree;
import com.sun.source.doctree.EntityTree;
import com.sun.source.doctree.LinkTree;
import com.sun.source.doctree.LiteralTree;
import com.sun.source.doctree.ParamTree;
import com.sun.source.doctree.StartElementTree;
import com.sun.source.doctree.TextTree;
import com.sun.source.util.DocTrees;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import java.util.function.Consumer;
import java.util.stream.Collectors;
import javax.lang.model.SourceVersion;
import javax.lang.model.element.Element;
import javax.lang.model.element.ElementKind;
import javax.lang.model.element.ExecutableElement;
import javax.lang.model.element.Modifier;
import javax.lang.model.element.TypeElement;
import javax.lang.model.element.VariableElement;
import javax.lang.model.type.ArrayType;
import javax.lang.model.type.DeclaredType;
import javax.lang.model.type.TypeMirror;
import javax.lang.model.util.ElementFilter;
import javax.lang.model.util.Elements;
import javax.tools.Diagnostic;
import jdk.javadoc.doclet.Doclet;
import jdk.javadoc.doclet.DocletEnvironment;
import jdk.javadoc.doclet.Reporter;

/**
 * Keeps the three descriptions of the Java contract in step. The Javadoc of MarloDataProc is the
 * source: docs/java.md's tables of the fields, the callbacks and each native's results are made
 * from it, and every native, field and callback of the bridge's needs table (contract-needs.txt)
 * must be declared there with the same descriptor, and every native there must be in the table.
 *
 * <pre>
 * javadoc -doclet vrxdocs.NativeDocsDoclet -docletpath JAR --needs contract-needs.txt \
 *     --doc docs/java.md --mode check|write MarloDataProc.java and the information classes
 * </pre>
 *
 * "check" fails (exit status 1) when docs/java.md's generated parts differ from what the Javadoc
 * gives, naming the first difference; "write" puts them in. Each part lies between the lines
 * {@code <!-- generated: NAME -->} and {@code <!-- end of generated: NAME -->}.
 */
public final class NativeDocsDoclet implements Doclet {
    private static final String CONTRACT_CLASS = "com.qel.sysmgt.raidmgr.dataproc.MarloDataProc";
    private static final String UPDATE_HINT = "cmake --build build/dev --target update_java_docs";

    private Reporter reporter;
    private Path needsFile;
    private Path docFile;
    private String mode;
    private DocTrees trees;
    private Elements elements;
    private final List<String> problems = new ArrayList<>();

    @Override
    public void init(Locale locale, Reporter reporter) {
        this.reporter = reporter;
    }

    @Override
    public String getName() {
        return "NativeDocsDoclet";
    }

    @Override
    public Set<? extends Option> getSupportedOptions() {
        return Set.of(new ValueOption("--needs", "the needs table", value -> needsFile = Path.of(value)),
                new ValueOption("--doc", "the Markdown file with the generated parts", value -> docFile = Path.of(value)),
                new ValueOption("--mode", "check or write", value -> mode = value));
    }

    @Override
    public SourceVersion getSupportedSourceVersion() {
        return SourceVersion.latest();
    }

    @Override
    public boolean run(DocletEnvironment environment) {
        trees = environment.getDocTrees();
        elements = environment.getElementUtils();
        TypeElement contract = elements.getTypeElement(CONTRACT_CLASS);
        if (contract == null || needsFile == null || docFile == null || mode == null) {
            return fail("usage: --needs FILE --doc FILE --mode check|write, with " + CONTRACT_CLASS + " among the sources");
        }
        try {
            Map<String, String> parts = new LinkedHashMap<>();
            List<Need> needs = Need.read(needsFile, CONTRACT_CLASS);
            checkAgainstNeeds(contract, needs);
            parts.put("fields", fieldsTable(contract, needs));
            parts.put("callbacks", callbacksTable(contract, needs));
            parts.put("results", resultsSection(contract));
            if (!problems.isEmpty()) {
                return fail(String.join("\n", problems));
            }
            return writeOrCheck(parts);
        } catch (IOException e) {
            return fail(e.toString());
        }
    }

    // ---- the needs table against the declarations

    /** One member line of contract-needs.txt in the contract class's section. */
    private static final class Need {
        final String kind;
        final String name;
        final String descriptor;

        Need(String kind, String name, String descriptor) {
            this.kind = kind;
            this.name = name;
            this.descriptor = descriptor;
        }

        static List<Need> read(Path file, String className) throws IOException {
            List<Need> needs = new ArrayList<>();
            boolean inClass = false;
            for (String line : Files.readAllLines(file, StandardCharsets.UTF_8)) {
                String[] words = line.trim().split("\\s+");
                if (line.isBlank() || words[0].startsWith("#")) {
                    continue;
                }
                if (words[0].equals("class")) {
                    inClass = words[1].equals(className);
                } else if (inClass && words.length == 3) {
                    needs.add(new Need(words[0], words[1], words[2]));
                }
            }
            return needs;
        }
    }

    private void checkAgainstNeeds(TypeElement contract, List<Need> needs) {
        Map<String, String> declaredNatives = new LinkedHashMap<>();
        for (ExecutableElement method : natives(contract)) {
            declaredNatives.put(method.getSimpleName().toString(), descriptor(method));
        }
        Map<String, String> listedNatives = new LinkedHashMap<>();
        for (Need need : needs) {
            if (need.kind.equals("native")) {
                listedNatives.put(need.name, need.descriptor);
            } else if (need.kind.equals("field") || need.kind.equals("callback")) {
                Element member = need.kind.equals("field") ? field(contract, need.name) : method(contract, need.name);
                if (member == null) {
                    problems.add(need.kind + " " + need.name + " of the needs table is not declared in " + CONTRACT_CLASS);
                } else if (!need.descriptor.equals(descriptor(member))) {
                    problems.add(need.kind + " " + need.name + ": the needs table says " + need.descriptor
                            + ", the class declares " + descriptor(member));
                }
            }
        }
        for (Map.Entry<String, String> declared : declaredNatives.entrySet()) {
            String listed = listedNatives.get(declared.getKey());
            if (listed == null) {
                problems.add("native " + declared.getKey() + " is not in the needs table");
            } else if (!listed.equals(declared.getValue())) {
                problems.add("native " + declared.getKey() + ": the needs table says " + listed + ", the class declares "
                        + declared.getValue());
            }
        }
        for (String listed : listedNatives.keySet()) {
            if (!declaredNatives.containsKey(listed)) {
                problems.add("native " + listed + " of the needs table is not declared in " + CONTRACT_CLASS);
            }
        }
    }

    private static List<ExecutableElement> natives(TypeElement type) {
        return ElementFilter.methodsIn(type.getEnclosedElements()).stream()
                .filter(m -> m.getModifiers().contains(Modifier.NATIVE)).collect(Collectors.toList());
    }

    private static VariableElement field(TypeElement type, String name) {
        return ElementFilter.fieldsIn(type.getEnclosedElements()).stream()
                .filter(f -> f.getSimpleName().contentEquals(name)).findFirst().orElse(null);
    }

    private static ExecutableElement method(TypeElement type, String name) {
        return ElementFilter.methodsIn(type.getEnclosedElements()).stream()
                .filter(m -> m.getSimpleName().contentEquals(name)).findFirst().orElse(null);
    }

    // ---- JNI descriptors and Java type names

    private String descriptor(Element element) {
        if (element.getKind() == ElementKind.FIELD) {
            return descriptor(element.asType());
        }
        ExecutableElement method = (ExecutableElement) element;
        StringBuilder text = new StringBuilder("(");
        for (VariableElement parameter : method.getParameters()) {
            text.append(descriptor(parameter.asType()));
        }
        return text.append(')').append(descriptor(method.getReturnType())).toString();
    }

    private String descriptor(TypeMirror type) {
        switch (type.getKind()) {
            case BOOLEAN: return "Z";
            case BYTE: return "B";
            case CHAR: return "C";
            case SHORT: return "S";
            case INT: return "I";
            case LONG: return "J";
            case FLOAT: return "F";
            case DOUBLE: return "D";
            case VOID: return "V";
            case ARRAY: return "[" + descriptor(((ArrayType) type).getComponentType());
            default:
                TypeElement declared = (TypeElement) ((DeclaredType) type).asElement();
                return "L" + elements.getBinaryName(declared).toString().replace('.', '/') + ";";
        }
    }

    private static String javaName(TypeMirror type) {
        if (type instanceof ArrayType) {
            return javaName(((ArrayType) type).getComponentType()) + "[]";
        }
        if (type instanceof DeclaredType) {
            return ((DeclaredType) type).asElement().getSimpleName().toString();
        }
        return type.toString();
    }

    private static String signature(ExecutableElement method) {
        String parameters = method.getParameters().stream()
                .map(p -> javaName(p.asType()) + " " + p.getSimpleName()).collect(Collectors.joining(", "));
        return method.getSimpleName() + "(" + parameters + ")";
    }

    // ---- the generated parts

    private String fieldsTable(TypeElement contract, List<Need> needs) {
        StringBuilder text = new StringBuilder("| Field | Type | What it holds |\n|---|---|---|\n");
        for (Need need : needs) {
            if (need.kind.equals("field")) {
                VariableElement field = field(contract, need.name);
                text.append("| `").append(need.name).append("` | `").append(javaName(field.asType())).append("` | ")
                        .append(firstSentence(field)).append(" |\n");
            }
        }
        return text.toString();
    }

    private String callbacksTable(TypeElement contract, List<Need> needs) {
        StringBuilder text = new StringBuilder("| Callback | Called with |\n|---|---|\n");
        for (Need need : needs) {
            if (need.kind.equals("callback")) {
                ExecutableElement callback = method(contract, need.name);
                List<String> parameters = new ArrayList<>();
                DocCommentTree comment = comment(callback);
                for (DocTree tag : comment == null ? List.<DocTree>of() : comment.getBlockTags()) {
                    if (tag instanceof ParamTree) {
                        ParamTree param = (ParamTree) tag;
                        parameters.add("`" + param.getName() + "`: " + new Markdown().render(param.getDescription()));
                    }
                }
                String calledWith = firstSentence(callback) + " " + String.join("; ", parameters);
                text.append("| `void ").append(signature(callback)).append("` | ").append(calledWith).append(" |\n");
            }
        }
        return text.toString();
    }

    private String resultsSection(TypeElement contract) {
        StringBuilder text = new StringBuilder();
        for (ExecutableElement method : natives(contract)) {
            List<Table> tables = tables(method);
            if (tables.stream().noneMatch(t -> t.kind.equals("results") && t.rows.size() > 1)) {
                problems.add("native " + method.getSimpleName() + " has no results table (<table class=\"striped results\">)");
                continue;
            }
            text.append("### ").append(signature(method)).append(": ").append(javaName(method.getReturnType()))
                    .append("\n\n").append(firstSentence(method)).append("\n\n");
            for (Table table : tables) {
                if (table.kind.equals("layout")) {
                    text.append(table.caption).append(":\n\n").append(table.markdown()).append('\n');
                }
            }
            for (Table table : tables) {
                if (table.kind.equals("results")) {
                    text.append(table.markdown()).append('\n');
                }
            }
        }
        return text.toString().stripTrailing() + "\n";
    }

    private DocCommentTree comment(Element element) {
        return trees.getDocCommentTree(element);
    }

    private String firstSentence(Element element) {
        DocCommentTree comment = comment(element);
        if (comment == null) {
            problems.add(element.getSimpleName() + " has no Javadoc");
            return "";
        }
        return new Markdown().render(comment.getFirstSentence());
    }

    /** An HTML table of a doc comment: its class ("results", "layout"), caption and rows. */
    private static final class Table {
        final String kind;
        String caption = "";
        final List<List<String>> rows = new ArrayList<>();

        Table(String kind) {
            this.kind = kind;
        }

        /** The rows as a Markdown table, the first one the header. */
        String markdown() {
            StringBuilder text = new StringBuilder();
            for (int i = 0; i < rows.size(); i++) {
                text.append("| ").append(String.join(" | ", rows.get(i))).append(" |\n");
                if (i == 0) {
                    text.append(rows.get(0).stream().map(cell -> "---").collect(Collectors.joining("|", "|", "|")))
                            .append('\n');
                }
            }
            return text.toString();
        }
    }

    /** The tables of the element's doc comment, in order; each cell and caption as Markdown. */
    private List<Table> tables(Element element) {
        List<Table> tables = new ArrayList<>();
        DocCommentTree comment = comment(element);
        if (comment == null) {
            return tables;
        }
        Table table = null;
        Markdown text = null;
        for (DocTree tree : comment.getFullBody()) {
            String start = tree instanceof StartElementTree ? ((StartElementTree) tree).getName().toString() : "";
            String end = tree instanceof EndElementTree ? ((EndElementTree) tree).getName().toString() : "";
            if (start.equals("table")) {
                table = new Table(kindOf(attribute((StartElementTree) tree, "class")));
                tables.add(table);
            } else if (table != null && start.equals("tr")) {
                table.rows.add(new ArrayList<>());
            } else if (table != null && (start.equals("td") || start.equals("th") || start.equals("caption"))) {
                text = new Markdown();
            } else if (table != null && text != null && (end.equals("td") || end.equals("th"))) {
                table.rows.get(table.rows.size() - 1).add(text.text().replace("|", "\\|"));
                text = null;
            } else if (table != null && text != null && end.equals("caption")) {
                table.caption = text.text();
                text = null;
            } else if (end.equals("table")) {
                table = null;
            } else if (text != null) {
                text.add(tree);
            }
        }
        return tables;
    }

    /** "results" or "layout" when the table's classes name one of them, else "". */
    private static String kindOf(String classes) {
        for (String name : classes.split("\\s+")) {
            if (name.equals("results") || name.equals("layout")) {
                return name;
            }
        }
        return "";
    }

    private static String attribute(StartElementTree element, String name) {
        for (DocTree attribute : element.getAttributes()) {
            if (attribute instanceof AttributeTree && ((AttributeTree) attribute).getName().contentEquals(name)) {
                List<? extends DocTree> value = ((AttributeTree) attribute).getValue();
                return value == null ? "" : new Markdown().render(value);
            }
        }
        return "";
    }

    /** Javadoc inline content as one line of Markdown. */
    private static final class Markdown {
        private final StringBuilder text = new StringBuilder();

        String render(List<? extends DocTree> content) {
            content.forEach(this::add);
            return text();
        }

        void add(DocTree tree) {
            if (tree instanceof TextTree) {
                text.append(((TextTree) tree).getBody());
            } else if (tree instanceof LiteralTree) {
                text.append('`').append(((LiteralTree) tree).getBody().getBody()).append('`');
            } else if (tree instanceof LinkTree) {
                LinkTree link = (LinkTree) tree;
                String target = link.getReference().getSignature();
                String label = link.getLabel().isEmpty() ? target.replaceAll("\\(.*\\)", "")
                        .replaceFirst("^#", "").replace('#', '.') : new Markdown().render(link.getLabel());
                text.append('`').append(label).append('`');
            } else if (tree instanceof EntityTree) {
                String entity = ((EntityTree) tree).getName().toString();
                text.append(entity.equals("lt") ? "<" : entity.equals("gt") ? ">" : entity.equals("amp") ? "&"
                        : entity.equals("times") ? "×" : "&" + entity + ";");
            } else if (tree instanceof StartElementTree || tree instanceof EndElementTree) {
                String name = tree instanceof StartElementTree ? ((StartElementTree) tree).getName().toString()
                        : ((EndElementTree) tree).getName().toString();
                if (name.equals("em")) {
                    text.append('*');
                }
            } else {
                text.append(tree.toString());
            }
        }

        String text() {
            return text.toString().replaceAll("\\s+", " ").trim();
        }
    }

    // ---- docs/java.md

    private static String begin(String part) {
        return "<!-- generated: " + part + " -->";
    }

    private static String end(String part) {
        return "<!-- end of generated: " + part + " -->";
    }

    /** The file with each part's lines replaced by `parts`; null (a problem noted) when a part's markers are missing. */
    private String withParts(String document, Map<String, String> parts) {
        String result = document;
        for (Map.Entry<String, String> part : parts.entrySet()) {
            int from = result.indexOf(begin(part.getKey()) + "\n");
            int to = result.indexOf(end(part.getKey()));
            if (from < 0 || to < from) {
                problems.add(docFile + " has no lines " + begin(part.getKey()) + " ... " + end(part.getKey()));
                return null;
            }
            from += begin(part.getKey()).length() + 1;
            result = result.substring(0, from) + part.getValue() + result.substring(to);
        }
        return result;
    }

    /** Writes the parts into the document, or checks that it holds them already. */
    private boolean writeOrCheck(Map<String, String> parts) throws IOException {
        String document = Files.readString(docFile, StandardCharsets.UTF_8);
        String expected = withParts(document, parts);
        if (expected == null) {
            return fail(String.join("\n", problems));
        }
        if ("write".equals(mode)) {
            Files.writeString(docFile, expected, StandardCharsets.UTF_8);
            return true;
        }
        return expected.equals(document) || fail(firstDifference(document, expected));
    }

    private String firstDifference(String document, String expected) {
        String[] have = document.split("\n", -1);
        String[] want = expected.split("\n", -1);
        int line = 0;
        while (line < have.length && line < want.length && have[line].equals(want[line])) {
            line++;
        }
        return docFile + ":" + (line + 1) + ": differs from the Javadoc of " + CONTRACT_CLASS + "\n  has:  "
                + (line < have.length ? have[line] : "(end of file)") + "\n  want: "
                + (line < want.length ? want[line] : "(end of file)") + "\nRun " + UPDATE_HINT
                + " after changing the Javadoc.";
    }

    private boolean fail(String message) {
        reporter.print(Diagnostic.Kind.ERROR, message);
        return false;
    }

    /** A doclet option with one argument. */
    private static final class ValueOption implements Option {
        private final String name;
        private final String description;
        private final Consumer<String> action;

        ValueOption(String name, String description, Consumer<String> action) {
            this.name = name;
            this.description = description;
            this.action = action;
        }

        @Override
        public int getArgumentCount() {
            return 1;
        }

        @Override
        public String getDescription() {
            return description;
        }

        @Override
        public Kind getKind() {
            return Kind.STANDARD;
        }

        @Override
        public List<String> getNames() {
            return List.of(name);
        }

        @Override
        public String getParameters() {
            return "VALUE";
        }

        @Override
        public boolean process(String option, List<String> arguments) {
            action.accept(arguments.get(0));
            return true;
        }
    }
}
