/*
 * Reads and writes the versions of a system and holds the rules on their numbers: which are valid,
 * how they compare, what comes next and when a running program must update. Rows come in through
 * one column list and one row reader, and go back through stored procedures whose common
 * parameters are filled in one place. The proposed number is the successor of the first row of the
 * list, so it depends on that list's order. Checking stands apart from writing, so a caller
 * validates before it saves. The installer's digest and signature have their own writer and do not
 * travel with an ordinary insert or update.
 */
#include "admin/sistemas/VersaoSistema.h"

#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QRegularExpression>

// ------------------------------------------------------------ TNumeroVersao

bool TNumeroVersao::valida() const
{
    for (int p : {v1, v2, v3, v4})
        if (p < 0 || p > 99)
            return false;
    return true;
}

int TNumeroVersao::comparavel() const
{
    // Each part takes two decimal digits, which is why valida() stops at 99: a last part of 100
    // would give the same value as 0.0.1.0. The largest value, 99999999, fits an int, and -1 stays
    // below the value of every valid number.
    return valida() ? v1 * 1000000 + v2 * 10000 + v3 * 100 + v4 : -1;
}

QString TNumeroVersao::texto() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(v1).arg(v2).arg(v3).arg(v4);
}

QString TNumeroVersao::textoSublinhado() const
{
    return QStringLiteral("%1_%2_%3_%4").arg(v1).arg(v2).arg(v3).arg(v4);
}

TNumeroVersao TNumeroVersao::proxima() const
{
    int p[4] = {v1, v2, v3, v4};
    for (int i = 3; i >= 0; --i) {
        if (p[i] < 99) {
            ++p[i];
            break;
        }
        if (i > 0)
            p[i] = 0;
    }
    return {p[0], p[1], p[2], p[3]};
}

std::optional<TNumeroVersao> TNumeroVersao::deTexto(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{1,2})\\.(\\d{1,2})\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    return TNumeroVersao{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
}

// The order of the tests matters: without a valid, higher version to install there is nothing to
// force, so the minimum rules are reached only after that test.
TDecisaoAtualizacao DecideAtualizacao(const TNumeroVersao &executando, const std::optional<TNumeroVersao> &encontrada,
                                      bool encontradaEhMinima, const std::optional<TNumeroVersao> &maiorMinima)
{
    // A part out of range cannot be compared: no decision is taken on it.
    if (!executando.valida() || !encontrada || !encontrada->valida() ||
        encontrada->comparavel() <= executando.comparavel())
        return TDecisaoAtualizacao::Nenhuma;
    if (encontradaEhMinima)
        return TDecisaoAtualizacao::Obrigatoria;
    if (maiorMinima && maiorMinima->valida() && maiorMinima->comparavel() > executando.comparavel())
        return TDecisaoAtualizacao::Obrigatoria;
    return TDecisaoAtualizacao::Perguntar;
}

QString AplicaMascaraVersao(const QString &modelo, const TNumeroVersao &numero)
{
    QString r = modelo;
    const int partes[4] = {numero.v1, numero.v2, numero.v3, numero.v4};
    // The parts go in without leading zeros, the same form textoSublinhado() uses: "setup_"
    // followed by the four marks joined by underscores becomes setup_1_2_13_4 for 1.2.13.4. A
    // model without marks comes back unchanged.
    for (int i = 0; i < 4; ++i)
        r.replace(QStringLiteral("<v%1>").arg(i + 1), QString::number(partes[i]), Qt::CaseInsensitive);
    return r;
}

// ------------------------------------------------------------ TVersaoSistema

namespace {

// Shared by Lista and Le, which append their WHERE after the trailing space. linha() reads these
// columns by name, so the two must change together.
const char *const kColunas =
    " SELECT idVersaoSistema, idSistema, dsVersao, dtLancamento, flAtiva, flVersaoMinima,"
    "        nnVersao1, nnVersao2, nnVersao3, nnVersao4, dsArquivoOrigem1, dsArquivoOrigem2, dsArquivoDestino,"
    "        dsParametros, dsWebOrigem1, dsWebOrigem2, dsSha256Instalador, dsAssinaturaInstalador"
    " FROM segVersaoSistema ";

// Converts the row the query stands on and does not move it, so the caller makes sure there is
// one. Addresses and parameters are trimmed; notes, digest and signature are kept as stored.
TDadosVersao linha(const db::Query &q)
{
    TDadosVersao v;
    v.idVersaoSistema = q.fieldByName(QStringLiteral("idVersaoSistema")).asInteger();
    v.idSistema = q.fieldByName(QStringLiteral("idSistema")).asInteger();
    v.dsVersao = q.fieldByName(QStringLiteral("dsVersao")).asString();
    v.dtLancamento = q.fieldByName(QStringLiteral("dtLancamento")).asDate();
    v.flAtiva = q.fieldByName(QStringLiteral("flAtiva")).asBoolean();
    v.flVersaoMinima = q.fieldByName(QStringLiteral("flVersaoMinima")).asBoolean();
    v.numero = {q.fieldByName(QStringLiteral("nnVersao1")).asInteger(), q.fieldByName(QStringLiteral("nnVersao2")).asInteger(),
                q.fieldByName(QStringLiteral("nnVersao3")).asInteger(), q.fieldByName(QStringLiteral("nnVersao4")).asInteger()};
    v.dsArquivoOrigem1 = q.fieldByName(QStringLiteral("dsArquivoOrigem1")).asString().trimmed();
    v.dsArquivoOrigem2 = q.fieldByName(QStringLiteral("dsArquivoOrigem2")).asString().trimmed();
    v.dsArquivoDestino = q.fieldByName(QStringLiteral("dsArquivoDestino")).asString().trimmed();
    v.dsParametros = q.fieldByName(QStringLiteral("dsParametros")).asString().trimmed();
    v.dsWebOrigem1 = q.fieldByName(QStringLiteral("dsWebOrigem1")).asString().trimmed();
    v.dsWebOrigem2 = q.fieldByName(QStringLiteral("dsWebOrigem2")).asString().trimmed();
    v.dsSha256Instalador = q.fieldByName(QStringLiteral("dsSha256Instalador")).asString();
    v.dsAssinaturaInstalador = q.fieldByName(QStringLiteral("dsAssinaturaInstalador")).asString();
    return v;
}

// Adds the parameters that insert and update have in common. The key is left to the caller because
// its direction differs: InOut for Inclui, In for Altera. The digest and signature are not sent
// from here; RegistraInstalador writes them.
void preencheProc(db::StoredProc &sp, const TDadosVersao &v)
{
    // Cuts the notes at the limit Valida checks, in the same unit (QString characters), so a
    // caller that skipped the check still sends at most 2000.
    sp.addParam(QStringLiteral("dsVersao"), db::ParamDir::In, v.dsVersao.left(TVersaoSistema::TamanhoMaximoNotas));
    sp.addParam(QStringLiteral("dtLancamento"), db::ParamDir::In, QDateTime(v.dtLancamento, QTime(0, 0)));
    sp.addParam(QStringLiteral("flAtiva"), db::ParamDir::In, v.flAtiva);
    sp.addParam(QStringLiteral("flVersaoMinima"), db::ParamDir::In, v.flVersaoMinima);
    sp.addParam(QStringLiteral("nnVersao1"), db::ParamDir::In, v.numero.v1);
    sp.addParam(QStringLiteral("nnVersao2"), db::ParamDir::In, v.numero.v2);
    sp.addParam(QStringLiteral("nnVersao3"), db::ParamDir::In, v.numero.v3);
    sp.addParam(QStringLiteral("nnVersao4"), db::ParamDir::In, v.numero.v4);
    sp.addParam(QStringLiteral("dsArquivoOrigem1"), db::ParamDir::In, v.dsArquivoOrigem1);
    sp.addParam(QStringLiteral("dsArquivoOrigem2"), db::ParamDir::In, v.dsArquivoOrigem2);
    sp.addParam(QStringLiteral("dsArquivoDestino"), db::ParamDir::In, v.dsArquivoDestino);
    sp.addParam(QStringLiteral("dsParametros"), db::ParamDir::In, v.dsParametros);
    sp.addParam(QStringLiteral("dsWebOrigem1"), db::ParamDir::In, v.dsWebOrigem1);
    sp.addParam(QStringLiteral("dsWebOrigem2"), db::ParamDir::In, v.dsWebOrigem2);
    sp.addParam(QStringLiteral("idSistema"), db::ParamDir::In, v.idSistema);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::InOut);
}

} // namespace

QList<TDadosVersao> TVersaoSistema::Lista(int idSistema)
{
    db::Query q;
    q.setSQL(QString::fromLatin1(kColunas) +
             QStringLiteral(" WHERE idSistema = :idSistema"
                            " ORDER BY nnVersao1 DESC, nnVersao2 DESC, nnVersao3 DESC, nnVersao4 DESC"));
    q.bind(QStringLiteral("idSistema"), idSistema);
    q.open();
    QList<TDadosVersao> r;
    for (q.first(); !q.eof(); q.next())
        r << linha(q);
    return r;
}

std::optional<TDadosVersao> TVersaoSistema::Le(int idVersaoSistema)
{
    db::Query q;
    q.setSQL(QString::fromLatin1(kColunas) + QStringLiteral(" WHERE idVersaoSistema = :id"));
    q.bind(QStringLiteral("id"), idVersaoSistema);
    q.open();
    // linha() needs a current row, so a key that no longer exists ends here as nullopt.
    if (q.isEmpty())
        return std::nullopt;
    return linha(q);
}

TNumeroVersao TVersaoSistema::PropoeNumero(int idSistema)
{
    const auto versoes = Lista(idSistema);
    if (versoes.isEmpty())
        return {1, 0, 0, 0};
    return versoes.first().numero.proxima();
}

TDadosVersao TVersaoSistema::NovaVersao(int idSistema, const TModelosSistema &modelos, const TNumeroVersao &numero,
                                        const QDate &dtLancamento)
{
    TDadosVersao v;
    v.idSistema = idSistema;
    v.numero = numero;
    v.dtLancamento = dtLancamento;
    v.flAtiva = false;
    v.flVersaoMinima = false;
    // Must follow the assignment of v.numero, since the marks in the models are filled from it.
    AplicaModelos(v, modelos);
    return v;
}

void TVersaoSistema::AplicaModelos(TDadosVersao &v, const TModelosSistema &m)
{
    // Overwrites whatever the addresses held, including text typed by hand, so it suits a version
    // whose addresses should follow its number again.
    v.dsArquivoOrigem1 = AplicaMascaraVersao(m.dsArquivoOrigem1, v.numero);
    v.dsArquivoOrigem2 = AplicaMascaraVersao(m.dsArquivoOrigem2, v.numero);
    v.dsArquivoDestino = AplicaMascaraVersao(m.dsArquivoDestino, v.numero);
    v.dsWebOrigem1 = AplicaMascaraVersao(m.dsWebOrigem1, v.numero);
    v.dsWebOrigem2 = AplicaMascaraVersao(m.dsWebOrigem2, v.numero);
    v.dsParametros = m.dsParametros;
}

QString TVersaoSistema::Valida(const TDadosVersao &v)
{
    // Stops at the first broken rule and returns only that message. Inclui and Altera do not call
    // this check themselves.
    if (!v.dtLancamento.isValid())
        return QStringLiteral("Informe uma data de lançamento válida.");
    if (!v.numero.valida())
        return QStringLiteral("Cada parte do número da versão deve estar entre 0 e 99.");
    if (v.dsVersao.size() > TamanhoMaximoNotas)
        return QStringLiteral("A descrição da versão deve ter no máximo 2000 caracteres.");
    return {};
}

int TVersaoSistema::Inclui(TDadosVersao &v)
{
    db::StoredProc sp(QStringLiteral("SPISegVersaoSistema"));
    sp.addParam(QStringLiteral("idVersaoSistema"), db::ParamDir::InOut);
    preencheProc(sp, v);
    sp.execProc();
    // The key is an InOut parameter sent without a value; it can be read only after execProc has
    // run.
    v.idVersaoSistema = sp.param(QStringLiteral("idVersaoSistema")).toInt();
    return v.idVersaoSistema;
}

void TVersaoSistema::Altera(const TDadosVersao &v)
{
    db::StoredProc sp(QStringLiteral("SPUSegVersaoSistema"));
    sp.addParam(QStringLiteral("idVersaoSistema"), db::ParamDir::In, v.idVersaoSistema);
    preencheProc(sp, v);
    // No refusal is caught here, unlike in Exclui and Ativa: it leaves as an exception for the
    // caller to handle.
    sp.setMensagemRecusa(QStringLiteral("A versão não foi encontrada."));
    sp.execProc();
}

// Runs a procedure whose refusal is answered with a message for the user (the server's reason, else `recusa`).
static QString executaOuRecusa(db::StoredProc &sp, const QString &recusa)
{
    sp.setMensagemRecusa(recusa);
    // Only a refusal becomes a message. Any other exception passes through, so an empty result
    // means the procedure ran and accepted the change.
    try {
        sp.execProc();
    } catch (const db::ProcedimentoRecusado &e) {
        return e.message();
    }
    return {};
}

QString TVersaoSistema::Exclui(const TDadosVersao &v)
{
    const QString minima = QStringLiteral("Esta é a versão mínima exigida e não pode ser excluída.\r"
                                          "Defina outra versão para ser a versão mínima para poder excluir esta versão.");
    // Returns before any database call when the loaded row is already the minimum.
    // TfrmCadSistema::mudaVersao relies on this to fetch the message without asking for
    // confirmation first.
    if (v.flVersaoMinima)
        return minima;
    db::StoredProc sp(QStringLiteral("SPDSegVersaoSistema"));
    sp.addParam(QStringLiteral("idVersaoSistema"), db::ParamDir::In, v.idVersaoSistema);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    // The server keeps the rule for a client that loaded the version before it became the minimum.
    return executaOuRecusa(sp, minima);
}

QString TVersaoSistema::Ativa(const TDadosVersao &v, bool ativa)
{
    const QString minima = QStringLiteral("Esta é a versão mínima exigida e não pode ser desativada.\r"
                                          "Defina outra versão para ser a versão mínima para poder desativar esta versão.");
    // Only switching off is refused; activating a version marked minimum goes on to the server.
    if (!ativa && v.flVersaoMinima)
        return minima;
    db::StoredProc sp(QStringLiteral("SPUSegVersaoSistema_flAtiva"));
    sp.addParam(QStringLiteral("idVersaoSistema"), db::ParamDir::In, v.idVersaoSistema);
    sp.addParam(QStringLiteral("flAtiva"), db::ParamDir::In, ativa);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    return executaOuRecusa(sp, minima);
}

void TVersaoSistema::DefineMinima(int idVersaoSistema)
{
    // Only the key is sent, so flVersaoMinima in rows loaded earlier may be out of date until they
    // are read again.
    db::StoredProc sp(QStringLiteral("SPUSegVersaoSistema_flVersaoMinima"));
    sp.addParam(QStringLiteral("idVersaoSistema"), db::ParamDir::In, idVersaoSistema);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProc();
}

void TVersaoSistema::RegistraInstalador(int idVersaoSistema, const QString &sha256, const QString &assinatura)
{
    db::StoredProc sp(QStringLiteral("SPUSegVersaoSistema_Sha256"));
    sp.addParam(QStringLiteral("idVersaoSistema"), db::ParamDir::In, idVersaoSistema);
    // The hexadecimal digest means the same in either case and is sent in lower case so that one
    // form is stored. The base64 signature is case-sensitive and must go unchanged.
    sp.addParam(QStringLiteral("dsSha256Instalador"), db::ParamDir::In, sha256.toLower());
    sp.addParam(QStringLiteral("dsAssinaturaInstalador"), db::ParamDir::In, assinatura);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.setMensagemRecusa(QStringLiteral("Não foi possível registrar o SHA-256 do instalador."));
    sp.execProc();
}
