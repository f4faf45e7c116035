/*
 * Fills the combo boxes, check lists and tree lists of the launch screens from the database,
 * putting each row's key in the item's data so that a choice can be read back as an id. Optional
 * filters follow one convention: an empty key list or an id of 0 or less adds no condition. The
 * filtered functions add conditions to the SQL text and bind their values on the same query, then
 * append the ordering last. Most fills of combo boxes and check lists block the widget's signals,
 * so a caller must refresh whatever depends on the selection itself.
 */
#include "billing/lancamento/ListasDaTela.h"
#include "core/ServicosPrograma.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/Listas.h"
#include "core/util/Dinheiro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

namespace billing {

// With column idRegional and name "reg" it returns " and idRegional = any(cast(:reg as
// integer[]))", so the caller's SQL must already have a where clause and must run on this same
// `q`. The column goes into the text as it is; only the keys are bound. An empty list means no
// filter, not an empty result.
QString FiltraPorChaves(db::Query &q, const QString &coluna, const QString &nome, const QList<int> &chaves)
{
    if (chaves.isEmpty())
        return QString();
    q.bind(nome, db::ArrayDeChaves(chaves));
    return QStringLiteral(" and %1 = any(cast(:%2 as integer[]))").arg(coluna, nome);
}

// The exists test lists a company once however many active branches it has, where a join would
// repeat it. "order by 2" sorts by the trimmed name shown, which falls back to nmEmpresa when
// there is no nmRazaoSocial.
void MontaCbbEmpresasComFilial(QComboBox *cmb)
{
    QSignalBlocker b(cmb);
    ui::MontaCbbNaChave(cmb,
                        QStringLiteral("select E.idEmpresa, trim(coalesce(E.nmRazaoSocial, E.nmEmpresa)) as nmRazaoSocial"
                                       "  from tbgEmpresa E where not E.flDesativado"
                                       "   and exists (select 1 from tbgFilial F where F.idEmpresa = E.idEmpresa"
                                       "                 and not F.flDesativada)"
                                       " order by 2"),
                        QStringLiteral("idEmpresa"), QStringLiteral("nmRazaoSocial"),
                        QStringLiteral("-- TODAS AS EMPRESAS -"), 0);
}

void MontaCbbListasLancamento(QComboBox *cmb, int selecionar)
{
    QSignalBlocker b(cmb);
    ui::MontaCbbNaChave(cmb,
                        QStringLiteral("select idListaLancamento, nmListaLancamento from tbgListaLancamento"
                                       " where dtDesativado is null order by nmListaLancamento"),
                        QStringLiteral("idListaLancamento"), QStringLiteral("nmListaLancamento"),
                        QStringLiteral("-- SEM FILTRO --"), selecionar);
    // Done after the fill, because the size hint is taken from the items present; the widest name
    // then sets the minimum width.
    cmb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmb->setMinimumWidth(cmb->sizeHint().width());
}

void MontaCbbGruposDeServico(QComboBox *cmb)
{
    QSignalBlocker b(cmb);
    ui::MontaCbbNaChave(cmb,
                        QStringLiteral("select idVevevServico, nmVevevServico from cntVevevServico where flAtivo"
                                       " order by nmVevevServico"),
                        QStringLiteral("idVevevServico"), QStringLiteral("nmVevevServico"),
                        QStringLiteral("-- Todos os grupos de serviço --"), 0);
}

void MontaCbbBancosDeRemessa(QComboBox *cmb)
{
    db::Query q;
    q.setSQL(QStringLiteral("select idBanco, nmBanco from tbgBanco where flGeraRemessa and not flInativo order by nmBanco"));
    ui::MontaCbb(QStringLiteral("-- Do Contrato/Filial --"), QStringLiteral("idBanco"), QStringLiteral("nmBanco"), cmb,
                 &q, true);
}

// The query is handed over with its SQL set but not opened here.
void MontaClbRegionais(QListWidget *clb)
{
    db::Query q;
    q.setSQL(QStringLiteral("select idRegional, nmRegional from tbgRegional where not flDesativada order by nmRegional"));
    QSignalBlocker b(clb);
    ui::MontaClb(QStringLiteral("idRegional"), QStringLiteral("nmRegional"), clb, &q, true, true);
}

// With regionals 3 and 5 and company 2 both conditions apply together; with an empty list and
// company 0 all active administrative branches are listed.
void MontaClbFiliaisAdm(QListWidget *clb, const QList<int> &regionais, int idEmpresa)
{
    db::Query q;
    QString sql = QStringLiteral("select idFilialAdministrativa, nmFilialAdministrativa from tbgFilialAdministrativa"
                                 " where not flDesativada");
    // Values are bound before setSQL is called, so this relies on db::Query keeping them when the
    // text is set.
    sql += FiltraPorChaves(q, QStringLiteral("idRegional"), QStringLiteral("reg"), regionais);
    if (idEmpresa > 0) {
        sql += QStringLiteral(" and idEmpresa = :emp");
        q.bind(QStringLiteral("emp"), idEmpresa);
    }
    q.setSQL(sql + QStringLiteral(" order by nmFilialAdministrativa"));
    QSignalBlocker b(clb);
    ui::MontaClb(QStringLiteral("idFilialAdministrativa"), QStringLiteral("nmFilialAdministrativa"), clb, &q, true, true);
}

// Expects `q` to be open already, since it only rewinds it. `campos` gives the fields in column
// order. The rows are rebuilt unchecked, so earlier marks are lost, and the key sits on column 0
// under Qt::UserRole.
void PreencheLsvMarcavel(QTreeWidget *lsv, db::Query &q, const QString &chave, const QStringList &campos)
{
    lsv->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsv);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
        it->setData(0, Qt::UserRole, q.fieldByName(chave).asInteger());
        for (int c = 0; c < campos.size(); ++c)
            it->setText(c, q.fieldByName(campos[c]).asString().trimmed());
    }
}

// The caller's open query must return idFilial, nmFilial and sgEstado. The counter shows the rows
// listed, not the ones checked.
void MontaLsvFiliais(QTreeWidget *lsv, QLabel *contador, db::Query &q)
{
    PreencheLsvMarcavel(lsv, q, QStringLiteral("idFilial"), {QStringLiteral("nmFilial"), QStringLiteral("sgEstado")});
    // The branch names whole: the list scrolls sideways when they are longer than it is wide.
    lsv->resizeColumnToContents(0);
    contador->setText(QStringLiteral("Qtd Filiais: %1").arg(lsv->topLevelItemCount()));
}

void MontaLsvServicos(QTreeWidget *lsv, QComboBox *grupo, QCheckBox *todos, QLabel *contador, bool soAtivos)
{
    db::Query q;
    QString sql = QStringLiteral("select idServico, dsServico, vlServico, vlServicoNovo, flAtivo from cntServico"
                                 " where flQuorvane");
    if (soAtivos)
        sql += QStringLiteral(" and flAtivo");
    // A key of 0 or less, as with the row for all groups, leaves the group out of the statement.
    if (ui::CbbChaveEscolhida(grupo) > 0) {
        sql += QStringLiteral(" and idVevevServico = :grupo");
        q.bind(QStringLiteral("grupo"), ui::CbbChaveEscolhida(grupo));
    }
    q.setSQL(sql + QStringLiteral(" order by dsServico, vlServico"));
    q.open();
    lsv->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lsv);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, todos->isChecked() ? Qt::Checked : Qt::Unchecked);
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idServico")).asInteger());
        it->setText(0, q.fieldByName(QStringLiteral("dsServico")).asString().trimmed());
        it->setText(1, util::Dinheiro::deVariant(q.value(QStringLiteral("vlServico"))).paraSql());
        it->setText(2, util::Dinheiro::deVariant(q.value(QStringLiteral("vlServicoNovo"))).paraSql());
        it->setText(3, q.fieldByName(QStringLiteral("flAtivo")).asBoolean() ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        it->setForeground(1, Qt::red);
    }
    contador->setText((soAtivos ? QStringLiteral("Apenas ativos: Qtd: ") : QStringLiteral("Inclui inativos: Qtd: "))
                      + QString::number(lsv->topLevelItemCount()));
}

// The line of business always filters; company and launch list do so only when above 0. `contador`
// may be null.
void MontaCbbFiliaisDeLancamento(QComboBox *cmb, QLabel *contador, int idRamo, int idEmpresa, int idLista,
                                 const QString &nomeSQL)
{
    db::Query q;
    // The left join keeps branches without an address; their state becomes empty text and the item
    // reads "Name - ".
    QString sql = QStringLiteral("select F.idFilial, trim(F.nmFilial) as nmFilial, trim(coalesce(F.dsAbreviacao, ''))"
                                 " as dsAbreviacao, trim(coalesce(E.sgEstado, '')) as sgEstado"
                                 " from tbgFilial F left join vwEndereco E on E.idLogradouro = F.idLogradouro"
                                 " where F.idRamoDeAtividade = :ramo and not F.flDesativada");
    q.bind(QStringLiteral("ramo"), idRamo);
    if (idEmpresa > 0) {
        sql += QStringLiteral(" and F.idEmpresa = :emp");
        q.bind(QStringLiteral("emp"), idEmpresa);
    }
    if (idLista > 0) {
        // A subselect rather than a join, so a branch entered twice in the list still appears
        // once.
        sql += QStringLiteral(" and F.idFilial in (select LF.idFilial from tbgListaLancamentoFilial LF"
                              " where LF.idListaLancamento = :lista)");
        q.bind(QStringLiteral("lista"), idLista);
    }
    q.setSQL(sql + QStringLiteral(" order by F.nmFilial, E.sgEstado"));
    // Comes after setSQL, so that the full text is there to save, and before open, so that the
    // text of a statement that fails is saved too.
    SalvaDiagnosticoSQL(q, nomeSQL);
    q.open();
    // Blocked from the clear to the final selection, so slots on the combo box do not run for the
    // half-filled list, nor for the first branch selected at the end.
    QSignalBlocker b(cmb);
    cmb->clear();
    for (q.first(); !q.eof(); q.next()) {
        cmb->addItem(q.fieldByName(QStringLiteral("nmFilial")).asString() + QStringLiteral(" - ")
                         + q.fieldByName(QStringLiteral("sgEstado")).asString(),
                     q.fieldByName(QStringLiteral("idFilial")).asInteger());
        // Each item carries two values: addItem stores the id under Qt::UserRole, and the
        // abbreviation goes under its own role on the item just added.
        cmb->setItemData(cmb->count() - 1, q.fieldByName(QStringLiteral("dsAbreviacao")).asString(), kPapelAbreviacao);
    }
    if (cmb->count() > 0)
        cmb->setCurrentIndex(0);
    if (contador)
        contador->setText(QStringLiteral("Qtd Filiais: %1").arg(cmb->count()));
}

} // namespace billing
