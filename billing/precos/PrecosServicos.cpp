/*
 * Moves service prices between the database and a spreadsheet, and calls the procedures that shift
 * prices and credits or set the limit date. On export, PreenchePlanilhaDePrecos writes an open
 * query's rows to a sheet; on import, LePlanilhaDePrecos turns such a sheet into PrecosDoServico
 * records and GravaPrecos sends them to the database. Both directions share one column list, whose
 * names serve as captions, query fields and procedure arguments. Reading a sheet needs no
 * connection, so a bad one can be turned down before a transaction is opened.
 */
#include "billing/precos/PrecosServicos.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/office/LeitorXlsx.h"
#include "core/office/Planilha.h"

namespace billing {

namespace {

bool celulaVazia(const QVariant &v) { return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty(); }

// A price cell: a number (rounded to the cent) or a text with at most two decimals.
std::optional<util::Dinheiro> precoDaCelula(const QVariant &v)
{
    // The result can be empty when a text is not a valid amount, so the caller must test it before
    // using it.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return util::Dinheiro::deVariant(v);
    default:
        return util::Dinheiro::deTexto(v.toString().trimmed());
    }
}

db::Connection &conexaoDePrecos(db::Connection *c)
{
    // A null c means the main connection; with neither available, the call throws before any
    // transaction starts.
    db::Connection *conn = c ? c : db::mainConnection();
    if (!conn)
        throw db::DbError(QStringLiteral("Sem conexão com o banco de dados."));
    return *conn;
}

// The procedure once per key (argument `chave`), all in one transaction.
void porServico(const char *proc, const char *chave, const QList<int> &ids, const QVariantMap &extra,
                db::ParamDir retorno, db::Connection *c)
{
    db::Transaction t(conexaoDePrecos(c));
    db::StoredProc sp(QString::fromLatin1(proc), c);
    for (int id : ids) {
        QList<db::ArgProc> args{{QString::fromLatin1(chave), id}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            args << db::ArgProc{it.key(), it.value()};
        // The direction of Retorno differs between procedures, so the caller chooses it.
        args << db::ArgProc{QStringLiteral("Retorno"), QVariant(), retorno};
        sp.executa(args);
    }
    // An exception from executa skips this line, so a failure on the third key leaves the first
    // two uncommitted as well.
    t.commit();
}

} // namespace

const QStringList &ColunasPlanilhaDePrecos()
{
    // The order matters: indexes 0 to 2 are key, description and contract count, and the prices
    // start at index 3. Moving a name changes which price lands in which slot of PrecosDoServico.
    static const QStringList c{
        QStringLiteral("idServico"),        QStringLiteral("dsServico"),
        QStringLiteral("qtContratos"),      QStringLiteral("vlServicoAntigo"),
        QStringLiteral("vlServico"),        QStringLiteral("vlServicoNovo"),
        QStringLiteral("vlDependenteAdicionalAntigo"), QStringLiteral("vlDependenteAdicional"),
        QStringLiteral("vlDependenteAdicionalNovo"),   QStringLiteral("vlAdesaoAntigo"),
        QStringLiteral("vlAdesao"),         QStringLiteral("vlAdesaoNovo")};
    return c;
}

bool LePlanilhaDePrecos(const office::PlanilhaLida &planilha, QVector<PrecosDoServico> &saida, QString &erro)
{
    // Rows read before a fault stay in saida, so use it only when the result is true.
    saida.clear();
    const QStringList &colunas = ColunasPlanilhaDePrecos();
    for (int c = 0; c < colunas.size(); ++c) {
        // Sheet cells count from 1 and the list from 0, hence c + 1. Case and outer spaces in a
        // caption are ignored, its position is not.
        if (planilha.valor(1, c + 1).toString().trimmed().compare(colunas[c], Qt::CaseInsensitive) != 0) {
            erro = QStringLiteral("Formato de planilha inválido! Coluna '%1' ausente.").arg(colunas[c]);
            return false;
        }
    }
    for (int l = 2; l <= planilha.quantidadeDeLinhas(); ++l) {
        bool vazia = true;
        // Stops at the first filled cell. A row holding just a description is therefore not blank
        // and goes on to fail the key check.
        for (int c = 1; c <= colunas.size() && vazia; ++c)
            vazia = celulaVazia(planilha.valor(l, c));
        if (vazia)
            continue;
        PrecosDoServico p;
        const QVariant id = planilha.valor(l, 1);
        bool ok = false;
        // Going through text keeps fractions out: a numeric 12 reads "12" and passes, while 12.5
        // reads "12.5" and fails toInt.
        p.idServico = id.toString().trimmed().toInt(&ok);
        if (celulaVazia(id) || !ok || p.idServico <= 0) {
            erro = QStringLiteral("Linha %1: o código do serviço (coluna 'idServico') é inválido.").arg(l);
            return false;
        }
        // k = 0 reads sheet column 4, named by colunas[3] (vlServicoAntigo); k = 8 reads column
        // 12, named by colunas[11] (vlAdesaoNovo).
        for (int k = 0; k < 9; ++k) {
            const QVariant v = planilha.valor(l, k + 4);
            const QString &nome = colunas[k + 3];
            if (celulaVazia(v)) {
                erro = QStringLiteral("Linha %1: a coluna '%2' está vazia.").arg(l).arg(nome);
                return false;
            }
            const auto preco = precoDaCelula(v);
            // Zero is a valid price.
            if (!preco || preco->negativo()) {
                // The cell text and the column name go in through one arg call, so a "%3" typed in
                // the cell is not taken for a placeholder.
                erro = QStringLiteral("Linha %1: o valor '%2' da coluna '%3' é inválido.").arg(l).arg(v.toString(), nome);
                return false;
            }
            p.valores[k] = *preco;
        }
        saida << p;
    }
    return true;
}

void GravaPrecos(const QVector<PrecosDoServico> &precos, db::Connection *c)
{
    db::Transaction t(conexaoDePrecos(c));
    db::StoredProc sp(QStringLiteral("SPUcntServico_Valores"), c);
    const QStringList &colunas = ColunasPlanilhaDePrecos();
    for (const PrecosDoServico &p : precos) {
        QList<db::ArgProc> args{{QStringLiteral("idServico"), p.idServico}};
        // Each price travels under its column name, so valores must follow the workbook's order,
        // as LePlanilhaDePrecos fills it.
        for (int k = 0; k < 9; ++k)
            args << db::ArgProc{colunas[k + 3], p.valores[k].paraVariant()};
        args << db::ArgProc{QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out};
        sp.executa(args);
    }
    t.commit();
}

const QStringList &ColunasPlanilhaSVA()
{
    // The first three entries play the same roles as in the price list, which lets
    // PreenchePlanilhaDeValores write either sheet.
    static const QStringList c{
        QStringLiteral("idSVA"),         QStringLiteral("dsSVA"),         QStringLiteral("qtContratos"),
        QStringLiteral("vlCustoAntigo"), QStringLiteral("vlCustoAtual"),  QStringLiteral("vlCustoNovo"),
        QStringLiteral("vlVendaAntigo"), QStringLiteral("vlVendaAtual"),  QStringLiteral("vlVendaNovo")};
    return c;
}

void PreenchePlanilhaDeValores(db::Query &qry, office::PastaDeTrabalho &pasta, const QString &nomePlanilha,
                               const QStringList &colunas)
{
    office::Planilha *p = pasta.adicionaPlanilha(nomePlanilha);
    for (int c = 0; c < colunas.size(); ++c) {
        p->escreve(1, c + 1, colunas[c]);
        p->alteraEstilo(1, c + 1, [](office::EstiloCelula &e) { e.negrito = true; });
    }
    office::EstiloCelula moeda;
    moeda.formato = QStringLiteral("0.00");
    // Registered once; the amount cells below share this style index.
    const int estiloMoeda = p->estiloIndice(moeda);
    int linha = 2;
    for (qry.first(); !qry.eof(); qry.next(), ++linha) {
        p->escreve(linha, 1, qry.fieldByName(colunas[0]).asInteger());
        p->escreve(linha, 2, qry.fieldByName(colunas[1]).asString().trimmed());
        p->escreve(linha, 3, qry.fieldByName(colunas[2]).asInteger());
        for (int c = 3; c < colunas.size(); ++c) {
            // The cell holds the amount as a spreadsheet number; the import rounds it back to the cent.
            p->escreve(linha, c + 1, util::Dinheiro::deVariant(qry.fieldByName(colunas[c]).value()).paraDouble());
            p->celulaRef(linha, c + 1).estilo = estiloMoeda;
        }
    }
    p->autoAjustarColunas();
}

void PreenchePlanilhaDePrecos(db::Query &qry, office::PastaDeTrabalho &pasta)
{
    PreenchePlanilhaDeValores(qry, pasta, QStringLiteral("Serviços"), ColunasPlanilhaDePrecos());
}

void AtualizaValores(const QList<int> &idServicos, db::Connection *c)
{
    porServico("SPUcntServico_AtualizaValores", "idServico", idServicos, {}, db::ParamDir::Out, c);
}

void AtualizaLimiteValorAntigo(const QList<int> &idServicos, const QDate &limite, db::Connection *c)
{
    porServico("SPUcntServico_LimiteVlAntigo", "idServico", idServicos,
               {{QStringLiteral("dtLimiteValorAntigo"), limite}}, db::ParamDir::Out, c);
}

void AtualizaCreditos(const QList<int> &idServicosTipoOS, db::Connection *c)
{
    // The keys here are service and service-order rows, not services, and Retorno is in-out,
    // unlike in the two calls above.
    porServico("SPUfunServicoTipoOs_Atualiza", "idServicoTipoOs", idServicosTipoOS, {}, db::ParamDir::InOut, c);
}

} // namespace billing
