/*
 * Two registration forms over the accounting database: one edits the groups, the other grants
 * operations to them. The overrides supply a shared base form with the queries and the stored
 * procedure calls. In the first, a row passes from the grid through CarregaDados into the edits,
 * Grava sends it, and the key that comes back goes through DefineChave to the filter in MontaQry.
 * In the second, the group in the combo is the key of two lists, the operations it lacks and those
 * it has, and SetInsert and SetDelete share one call.
 */
#include "reports/posting/frmCadVevevNerval.h"

#include "core/AcaoDetalhe.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/Avisos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmCadVevevNerval);
QV_REGISTRA_TELA(TfrmCadOperacaoVevevNerval);

TfrmCadVevevNerval::TfrmCadVevevNerval(QWidget *parent) : TfrmCad_CacheNerval(parent)
{
    setObjectName(QStringLiteral("frmCadVevevNerval"));
    setWindowTitle(QStringLiteral("Cadastro de Grupos de Usuários do Nerval"));
    resize(700, 480);
    cmbLocalizaPor->addItems({QStringLiteral("Nome do Vevev"), QStringLiteral("Descrição")});
    // Column 0 is the id, hidden by AjustaColunas; CarregaDados reads columns 1 and 2, so this
    // order, like that of the select, is fixed.
    dbg->setHeaderLabels({QStringLiteral("idVevev"), QStringLiteral("Nome do Vevev"), QStringLiteral("Descrição")});
    auto *f = new QFormLayout(tbsDados);
    edtNmVevev = new QLineEdit;
    edtNmVevev->setObjectName(QStringLiteral("edtNmVevev"));
    edtNmVevev->setMaxLength(50);
    f->addRow(QStringLiteral("Nome do Vevev"), edtNmVevev);
    edtDsVevev = new QLineEdit;
    edtDsVevev->setObjectName(QStringLiteral("edtDsVevev"));
    edtDsVevev->setMaxLength(100);
    f->addRow(QStringLiteral("Descrição"), edtDsVevev);
}

// Op decides the filter: the row of ChaveID, the search text in the chosen column, or none at all.
// Typing "adm" with the second search entry chosen looks for '%adm%' in dsVevev.
void TfrmCadVevevNerval::MontaQry()
{
    db::Query q;
    QString sql = QStringLiteral("select G.idVevev, G.nmVevev, coalesce(G.dsVevev, '') from dbNERVAL.segVevev G");
    QVariantMap v;
    if (Op == TOperacao::b || Op == TOperacao::s || Op == TOperacao::c) {
        sql += QStringLiteral(" where G.idVevev = :id");
        v.insert(QStringLiteral("id"), ChaveID);
    } else if (Op == TOperacao::l) {
        // The search text inside the LIKE pattern, as a bound value.
        sql += cmbLocalizaPor->currentIndex() == 1 ? QStringLiteral(" where G.dsVevev like '%' || :t || '%'")
                                                    : QStringLiteral(" where G.nmVevev like '%' || :t || '%'");
        v.insert(QStringLiteral("t"), EdtTextoLocaliza->text());
    }
    q.setSQL(sql + QStringLiteral(" order by G.nmVevev"));
    q.bind(v);
    q.open();
    dbg->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(dbg, {q.field(0).asString(), q.field(1).asString(), q.field(2).asString()});
        it->setData(0, Qt::UserRole, q.field(0).asInteger());
    }
    // CarregaDados reads the current row, so the first one is made current. An empty result leaves
    // none, and the data page then loads blank.
    if (dbg->topLevelItemCount() > 0)
        dbg->setCurrentItem(dbg->topLevelItem(0));
}

void TfrmCadVevevNerval::AjustaColunas() { dbg->setColumnHidden(0, true); }

void TfrmCadVevevNerval::DefineChave() { ChaveID = m_id; }

void TfrmCadVevevNerval::Foco()
{
    edtNmVevev->setFocus();
    edtNmVevev->selectAll();
}

// A new record or a grid without a current row gives id 0 and blank texts. The texts as loaded are
// kept apart from the edits because Grava sends both.
void TfrmCadVevevNerval::CarregaDados(bool novo)
{
    const QTreeWidgetItem *it = dbg->currentItem();
    m_id = novo || !it ? 0 : it->data(0, Qt::UserRole).toInt();
    m_nmLido = novo || !it ? QString() : it->text(1);
    m_dsLido = novo || !it ? QString() : it->text(2);
    edtNmVevev->setText(m_nmLido);
    edtDsVevev->setText(m_dsLido);
}

// An id of 0 goes as null, and so do the loaded values, since a new group has none. For an
// existing group the procedure receives the loaded texts beside the edited ones. The id returned
// in idGravado reaches m_id only after success, so a failed save leaves the key as it was.
bool TfrmCadVevevNerval::Grava()
{
    QVariant id;
    const bool ok = ExecutaAcaoDetalhe([&](TAcao &a) {
        id = a.proc(QStringLiteral("SPUsegVevevNerval"),
                    {{QStringLiteral("idVevev"), m_id > 0 ? QVariant(m_id) : QVariant()},
                     {QStringLiteral("nmVevev"), edtNmVevev->text()},
                     {QStringLiteral("dsVevev"), edtDsVevev->text()},
                     {QStringLiteral("nmVevevLido"), m_id > 0 ? QVariant(m_nmLido) : QVariant()},
                     {QStringLiteral("dsVevevLido"), m_id > 0 ? QVariant(m_dsLido) : QVariant()},
                     {QStringLiteral("idGravado"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}})
                 .value(QStringLiteral("idGravado"));
    }, avisos());
    if (!ok)
        return false;
    m_id = id.toInt();
    DefineChave();
    return true;
}

bool TfrmCadVevevNerval::Exclui()
{
    const int id = m_id;
    return ExecutaAcaoDetalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPDsegVevevNerval"), {{QStringLiteral("idVevev"), id}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    }, avisos());
}

// ---------------------------------------------------------------- group operations
TfrmCadOperacaoVevevNerval::TfrmCadOperacaoVevevNerval(QWidget *parent) : TfrmCad2GridsNerval(parent)
{
    setObjectName(QStringLiteral("frmCadOperacaoVevevNerval"));
    setWindowTitle(QStringLiteral("Cadastro de Operações dos Grupos do Nerval"));
    resize(760, 480);
}

void TfrmCadOperacaoVevevNerval::MontaCombo()
{
    identificador = QStringLiteral("idVevev");
    campo = QStringLiteral("nmVevev");
    tabela = QStringLiteral("dbNERVAL.segVevev");
    PreencheCombo(QStringLiteral("select G.idVevev, G.nmVevev from dbNERVAL.segVevev G order by G.nmVevev"));
}

void TfrmCadOperacaoVevevNerval::Removidas()
{
    PreencheLista(dbgRemovidas,
                  QStringLiteral("select OO.idOperacao, OO.nmOperacao from dbNERVAL.segOperacao OO"
                                 " where not exists (select 1 from dbNERVAL.segOperacaoVevev OG"
                                 "                    where OG.idVevev = :g and OG.idOperacao = OO.idOperacao)"
                                 " order by OO.nmOperacao"),
                  {{QStringLiteral("g"), Chave()}});
    // Without a group there is nothing to grant to, so the operations the query found are taken
    // out again.
    if (CMB->count() == 0)
        dbgRemovidas->clear();
}

void TfrmCadOperacaoVevevNerval::Adicionadas()
{
    // Cleared before the test, so the grants of a former group do not remain when the combo is
    // empty.
    dbgAdicionadas->clear();
    if (CMB->count() == 0)
        return;
    PreencheLista(dbgAdicionadas,
                  QStringLiteral("select O.idOperacao, O.nmOperacao from dbNERVAL.segOperacao O"
                                 " join dbNERVAL.segOperacaoVevev GO on GO.idOperacao = O.idOperacao"
                                 " where GO.idVevev = :g order by O.nmOperacao"),
                  {{QStringLiteral("g"), Chave()}});
}

// The whole selection goes in one call as an array, with flAdiciona telling a grant from a
// removal.
void TfrmCadOperacaoVevevNerval::Grava(const QList<int> &ids, bool adiciona)
{
    const int grupo = Chave();
    ExecutaAcaoDetalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPUsegOperacaoVevevNerval"),
               {{QStringLiteral("idVevev"), grupo}, {QStringLiteral("idOperacoes"), db::ArrayDeChaves(ids)},
                {QStringLiteral("flAdiciona"), adiciona}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    }, avisos());
}

void TfrmCadOperacaoVevevNerval::SetInsert(const QList<int> &ids) { Grava(ids, true); }
void TfrmCadOperacaoVevevNerval::SetDelete(const QList<int> &ids) { Grava(ids, false); }
