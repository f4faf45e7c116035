/*
 * Settles one pending address row in a single transaction, either by correcting it in place or by
 * merging it into another row. Homologa turns the level into a set of names through nivel(), then
 * EhDuplicata picks the path: a merge runs the move procedure and then the delete procedure,
 * anything else runs the update procedure with the fields of that level. The work is kept only
 * when the commit at the end is reached. SqlPendentes is separate and only builds the query that
 * lists the rows still waiting, whose keys can feed a later Homologa call.
 */
#include "registries/enderecos/HomologaEndereco.h"
#include "registries/comum/Rotinas.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

namespace {

// Names that differ from level to level, so that Homologa can hold one merge path for all four.
// The pointers refer to string literals and therefore stay valid in copies of the struct.
struct Nivel {
    const char *chave;       // idLogradouro
    const char *moveProc;    // SP_AlteraTodosLogradouros
    const char *antigo;      // idLogradouroAntigo
    const char *novo;        // idLogradouroNovo
    const char *excluiProc;  // SPDtbgLogradouro
    const char *atualizaProc;
    const char *mensagem;
};

// Chooses the names by level. Each row must fit the signature of its procedures, since the key and
// parameter names are sent exactly as written here.
Nivel nivel(NivelEndereco n)
{
    switch (n) {
    case NivelEndereco::Logradouro:
        return {"idLogradouro", "SP_AlteraTodosLogradouros", "idLogradouroAntigo", "idLogradouroNovo",
                "SPDtbgLogradouro", "SPUtbgLogradouro", "Logradouro Homologado!"};
    case NivelEndereco::Bairro:
        return {"idBairro", "SP_AlteraTodosBairros", "idBairroAntigo", "idBairroNovo", "SPDtbgBairro",
                "SPUtbgBairro2", "Bairro Homologado!"};
    case NivelEndereco::Cidade:
        return {"idCidade", "SP_AlteraTodasCidades", "idCidadeAntigo", "idCidadeNovo", "SPDtbgCidade",
                "SPUtbgCidade2", "Cidade Homologada!"};
    case NivelEndereco::Estado:
        // The state row sits after the switch, so the function returns a value on every path.
        break;
    }
    return {"idEstado", "SP_AlteraTodosEstados", "idEstadoAntigo", "idEstadoNovo", "SPDtbgEstado", "SPUtbgEstado2",
            "Estado Homologado!"};
}

// Meant for the plain ASCII names and messages of the table above; accented texts in this file use
// QStringLiteral instead.
QString L(const char *s) { return QString::fromLatin1(s); }

} // namespace

QString HomologaEndereco::Homologa(const THomologacao &h, const QString &login)
{
    const Nivel n = nivel(h.nivel);
    db::Connection *c = db::mainConnection();
    // Opened before the first procedure so that moving and deleting stand or fall together; an
    // exception on the way leaves the scope without the commit.
    db::Transaction tr(*c);
    // With idLista 12 and idNovo 40, references go from 12 to 40 and row 12 is deleted. With
    // idNovo 0 or 12 there is nothing to merge, and row 12 itself is updated.
    if (EhDuplicata(h)) {
        db::StoredProc move(L(n.moveProc));
        move.addParam(L(n.antigo), db::ParamDir::In, h.idLista)
            .addParam(L(n.novo), db::ParamDir::In, h.idNovo)
            .addParam(QStringLiteral("nmLoginConectado"), db::ParamDir::In, login)
            .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
        move.setMensagemRecusa(QStringLiteral("Não foi possível transferir as referências do registro duplicado."));
        move.execProc();
        // Must come after the move: while other records still point to the duplicate, deleting it
        // would fail or leave them without their address.
        db::StoredProc exclui(L(n.excluiProc));
        exclui.addParam(L(n.chave), db::ParamDir::In, h.idLista).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
        exclui.setMensagemRecusa(QStringLiteral("Não foi possível excluir o registro duplicado."));
        exclui.execProc();
    } else {
        // Name, parent and flag go in one call, so the corrections and the homologated mark are
        // saved together. The text typed in h matters only on this path; a merge ignores it.
        db::StoredProc up(L(n.atualizaProc));
        up.addParam(L(n.chave), db::ParamDir::In, h.idLista);
        // The key is already added and the flag and return value follow the switch, so each case
        // adds just the columns its level has.
        switch (h.nivel) {
        case NivelEndereco::Logradouro:
            up.addParam(QStringLiteral("nmLogradouro"), db::ParamDir::In, h.nome)
                .addParam(QStringLiteral("cdCEP"), db::ParamDir::In, h.cep)
                .addParam(QStringLiteral("idBairro"), db::ParamDir::In, h.idPaiLista);
            break;
        case NivelEndereco::Bairro:
            up.addParam(QStringLiteral("nmBairro"), db::ParamDir::In, h.nome)
                .addParam(QStringLiteral("idCidade"), db::ParamDir::In, h.idPaiLista);
            break;
        case NivelEndereco::Cidade:
            up.addParam(QStringLiteral("nmCidade"), db::ParamDir::In, h.nome)
                .addParam(QStringLiteral("idEstado"), db::ParamDir::In, h.idPaiLista);
            break;
        // States have no parent level, so idPaiLista is not sent and the initials take its place.
        case NivelEndereco::Estado:
            up.addParam(QStringLiteral("nmEstado"), db::ParamDir::In, h.nome)
                .addParam(QStringLiteral("sgEstado"), db::ParamDir::In, h.sigla);
            break;
        }
        up.addParam(QStringLiteral("flHomologado"), db::ParamDir::In, true)
            .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
        up.setMensagemRecusa(QStringLiteral("Não foi possível homologar o registro."));
        up.execProc();
    }
    // Last step of both paths; the message is returned only once the commit has gone through.
    tr.commit();
    return L(n.mensagem);
}

// Each level joins upwards to the state, so the rows bring the parents' keys and names along.
// These are inner joins: a row whose parent is missing does not appear in the list.
QString HomologaEndereco::SqlPendentes(NivelEndereco n)
{
    switch (n) {
    case NivelEndereco::Logradouro:
        return QStringLiteral(
            "select L.idLogradouro, trim(L.nmLogradouro) as nmLogradouro, L.cdCEP, L.idBairro, trim(B.nmBairro) as nmBairro,"
            " C.idCidade, trim(C.nmCidade) as nmCidade, E.idEstado, trim(E.sgEstado) as sgEstado"
            " from tbgLogradouro L join tbgBairro B on B.idBairro = L.idBairro"
            " join tbgCidade C on C.idCidade = B.idCidade join tbgEstado E on E.idEstado = C.idEstado"
            " where L.flHomologado = false order by E.sgEstado, C.nmCidade, B.nmBairro, L.nmLogradouro");
    case NivelEndereco::Bairro:
        return QStringLiteral(
            "select B.idBairro, trim(B.nmBairro) as nmBairro, C.idCidade, trim(C.nmCidade) as nmCidade,"
            " E.idEstado, trim(E.sgEstado) as sgEstado"
            " from tbgBairro B join tbgCidade C on C.idCidade = B.idCidade join tbgEstado E on E.idEstado = C.idEstado"
            " where B.flHomologado = false order by E.sgEstado, C.nmCidade, B.nmBairro");
    case NivelEndereco::Cidade:
        return QStringLiteral(
            "select C.idCidade, trim(C.nmCidade) as nmCidade, E.idEstado, trim(E.sgEstado) as sgEstado"
            " from tbgCidade C join tbgEstado E on E.idEstado = C.idEstado"
            " where C.flHomologado = false order by E.sgEstado, C.nmCidade");
    case NivelEndereco::Estado:
        break;
    }
    // States are sorted by their own name, whereas the lower levels are sorted from the state's
    // initials downwards.
    return QStringLiteral("select E.idEstado, trim(E.nmEstado) as nmEstado, trim(E.sgEstado) as sgEstado"
                          " from tbgEstado E where E.flHomologado = false order by E.nmEstado");
}
