#pragma once
// The routines of the program that write, as a recursive query over the catalogue: shared by the
// security and the value tests.
#include <QString>

// The routines that write (an insert, update, delete, truncate or merge of their own, in dynamic SQL too, or
// through a routine they call), as EscritorSemCodigoDeclarado reads them: "escreve (nome)"; "f" has every
// routine with its source, whether the users' group runs it ("executa") and whether it is declared.
inline QString vgEscritores()
{
    return QStringLiteral(
        "with recursive f as ("
        "  select p.oid, p.proname, regexp_replace(p.prosrc, '--[^\\n]*', '', 'g') as src,"
        "         has_function_privilege('quorvane_usuarios', p.oid, 'EXECUTE') as executa,"
        "         coalesce(obj_description(p.oid, 'pg_proc'), '') like 'Sem código de operação:%' as declarada"
        "    from pg_proc p join pg_namespace n on n.oid = p.pronamespace"
        "   where %1 and %2 and p.prokind in ('f', 'p')"
        "     and p.prolang in (select l.oid from pg_language l where l.lanname in ('plpgsql', 'sql'))),"
        " chama as (select distinct f.proname as de, lower(w[1]) as para"
        "             from f, regexp_matches(f.src, '([A-Za-z_][A-Za-z0-9_]*)\\s*\\(', 'g') w"
        "            where lower(w[1]) <> f.proname and lower(w[1]) in (select proname from f)),"
        " escreve (nome) as ("
        "  select proname from f"
        "   where src ~* '\\m(insert\\s+into|update\\s+[a-z0-9_.\"]+(\\s+(as\\s+)?[a-z0-9_]+)?\\s+set|delete\\s+from|truncate|merge\\s+into)\\M'"
        "      or src ~* '\\mexecute\\s+(format\\s*\\(\\s*)?''\\s*(insert|update|delete|truncate|merge)\\M'"
        "  union select c.de from chama c join escreve e on e.nome = c.para)"
        ).arg(QLatin1String("n.nspname not in ('pg_catalog', 'information_schema') and n.nspname !~ '^pg_'"),
             QLatin1String("not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e')"));
}
