/*
 * Lists the recharge launches of one branch, optionally of one user, within a period, and deletes
 * the ticked ones. FormShow sets the default dates and fills the two combos; the filter button
 * checks the fields, saves them as criteria and calls lista(). That method refills linhas and the
 * tree together, so tree row i and linhas[i] describe the same launch, and the deletion relies on
 * this match. After a deletion the listing runs again from the saved criteria, not from what the
 * fields show by then.
 */
#include "counterline/telas/frmAuditaRecarga.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmAuditaRecarga);

using namespace recargas;

TfrmAuditaRecarga::TfrmAuditaRecarga(QWidget *parent) : TfrmImpContratoPai(QStringLiteral("Auditoria de Recargas"), parent)
{
    SetTag(this, 106040030);
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial:"));
    cbbUsuario = NovaLista("cbbUsuario", QStringLiteral("Usuário:"));
    edtDtInicio = NovaData("edtDtInicio", QStringLiteral("Data Inicial:"));
    edtDtFim = NovaData("edtDtFim", QStringLiteral("Data Fiinal:"));
    btnFiltrar = NovoBotao("btnFiltrar", QStringLiteral("Filtrar"), [this] { btnFiltrarClick(); });
    auto *rotulo = new QLabel(QStringLiteral("Abaixo estão listadas as recargas de acordo com os filtros acima:"), this);
    raiz->addWidget(rotulo);
    lvRecargas = new QTreeWidget(this);
    lvRecargas->setObjectName(QStringLiteral("lvRecargas"));
    lvRecargas->setRootIsDecorated(false);
    lvRecargas->setHeaderLabels({QStringLiteral("Data Lançamento"), QStringLiteral("Operadora"), QStringLiteral("Data Registro"),
                                 QStringLiteral("Valor"), QStringLiteral("Usuário"), QStringLiteral("Filial")});
    lvRecargas->setMinimumHeight(220);
    raiz->addWidget(lvRecargas, 1);
    ChbMarcaDesmarcaTodos = new QCheckBox(QStringLiteral("&Marcar / Desmarcar todos"), this);
    ChbMarcaDesmarcaTodos->setObjectName(QStringLiteral("ChbMarcaDesmarcaTodos"));
    raiz->addWidget(ChbMarcaDesmarcaTodos);
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    raiz->addWidget(btnExcluir, 0, Qt::AlignRight);
    connect(btnExcluir, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { BtnExcluirClick(); }); });
    // clicked comes from the user's own click and not from setChecked, so the rows change only
    // when the box itself is operated.
    connect(ChbMarcaDesmarcaTodos, &QCheckBox::clicked, this, [this](bool m) {
        for (int i = 0; i < lvRecargas->topLevelItemCount(); ++i)
            lvRecargas->topLevelItem(i)->setCheckState(0, m ? Qt::Checked : Qt::Unchecked);
    });
    // activated is emitted for a user's choice but not when code fills the combo, which is why
    // FormShow has to call MontaUsuarios itself.
    connect(cbbFilial, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaUsuarios(); }); });
}

void TfrmAuditaRecarga::FormShow()
{
    TfrmImpContratoPai::FormShow();
    edtDtInicio->setText(Hoje());
    edtDtFim->setText(Hoje());
    // The branches must be loaded before the users, because the query in MontaUsuarios reads the
    // key chosen in cbbFilial.
    PreencheFiliaisVisiveis(cbbFilial, QStringLiteral("TODAS AS FILIAIS"), 0, 0);
    MontaUsuarios();
}

void TfrmAuditaRecarga::MontaUsuarios()
{
    // The join keeps only users of branches that the visibility table links to the logged-in user.
    // With fil = 0 the branch condition is true for each row, so users of all those branches come;
    // with fil = 12 only the users of branch 12 remain.
    Preenche(cbbUsuario,
             QStringLiteral("select U.idUsuario, U.Usuario, U.nmLogin from vwUsuario U"
                            " join segVisibilidadeFilial VF on VF.idFilial = U.idFilial and VF.idUsuario = :usuario"
                            " where (:fil = 0 or U.idFilial = :fil) order by U.nmLogin"),
             QStringLiteral("idUsuario"), QStringLiteral("Usuario"), QStringLiteral("TODOS OS USUÁRIOS"),
             {{QStringLiteral("usuario"), Local->idUsuario}, {QStringLiteral("fil"), ui::CbbChaveEscolhida(cbbFilial)}});
}

void TfrmAuditaRecarga::btnFiltrarClick()
{
    const int filial = ui::CbbChaveEscolhida(cbbFilial);
    // Key 0 lifts the branch condition in the user query but is refused here, so a listing covers
    // a single branch.
    if (filial == 0) {
        Local->MSG_OK(QStringLiteral("Selecione uma Filial."), true);
        cbbFilial->setFocus();
        return;
    }
    // The dates are read into locals and the members change only after both pass. A rejected
    // filter therefore leaves the earlier criteria whole for the refresh after a deletion. The ||
    // stops at the first bad date, so one message appears at a time.
    QDate ini, fim;
    if (!Data(edtDtInicio, QStringLiteral("A Data Inicial é inválida!"), ini) ||
        !Data(edtDtFim, QStringLiteral("A Data Final é inválida!"), fim))
        return;
    m_filial = filial;
    m_usuario = ui::CbbChaveEscolhida(cbbUsuario);
    m_ini = ini;
    m_fim = fim;
    lista();
}

bool TfrmAuditaRecarga::lista()
{
    // The tree is filled in the order of linhas and must stay in it: BtnExcluirClick finds the
    // launch by row position, so sorting or filtering only the tree would delete the wrong ones.
    linhas = ListaAuditoria(m_filial, m_usuario, m_ini, m_fim);
    lvRecargas->clear();
    for (const LinhaAuditoria &l : linhas) {
        auto *it = new QTreeWidgetItem(lvRecargas);
        it->setText(0, l.dtLancamento.toString(QStringLiteral("dd/MM/yyyy")));
        it->setText(1, l.nmOperadora);
        it->setText(2, l.dtRegistro.isValid() ? l.dtRegistro.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString());
        it->setText(3, l.temValor ? QStringLiteral("R$ ") + l.vlLancamento.formatado() : QString());
        it->setText(4, l.usuario);
        it->setText(5, l.nmFilial);
        it->setData(0, Qt::UserRole, l.idLancamento);
        // New rows take the state of the mark-all box, so a listing made while it is ticked
        // arrives fully marked. Setting a state is also what makes the item show a check box.
        it->setCheckState(0, ChbMarcaDesmarcaTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
    }
    return true;
}

void TfrmAuditaRecarga::BtnExcluirClick()
{
    QList<LinhaAuditoria> marcadas;
    for (int i = 0; i < lvRecargas->topLevelItemCount() && i < linhas.size(); ++i)
        if (lvRecargas->topLevelItem(i)->checkState(0) == Qt::Checked)
            marcadas << linhas.at(i);
    // One billed launch stops the whole deletion. With three rows marked and idBoleto 0, 41 and 0,
    // the message names the second and none of the three is deleted.
    for (const LinhaAuditoria &l : marcadas)
        if (l.idBoleto != 0) {
            Local->MSG_OK(TextoRecargaComBoleto(l), true);
            return;
        }
    if (marcadas.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Você deve selecionar pelo menos uma recarga para excluir."), true);
        lvRecargas->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja Excluir as Recargas Selecionadas?")) != mrYes)
        return;
    const ResultadoExclusao r = ExcluiRecargas(marcadas);
    if (!r.erro.isEmpty()) {
        Local->MSG_OK(r.erro, true);   // the list is not refreshed after a refusal or a failed deletion
        return;
    }
    lista();
}
