/*
 * Lists the attachments of the contracts picked on the filter tab, and lets the user audit one or
 * open a contract's files. Each place combo narrows the ones after it, so they must be filled from
 * regional to branch. Viewing copies the choices into a FiltroAuditoria and opens Modelo with it,
 * and the tree view shows what Modelo holds. The two row buttons start from LinhaEscolhida and ask
 * Modelo for that row's data. Clicks, combo changes and the model's own reads run inside
 * ExecutaAcao.
 */
#include "documents/files/frmAuditaAnexosDoContrato.h"
#include "documents/files/AuditoriaAnexos.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/frmVerArquivosNaNuvem.h"
#include "core/net/Armazenamento.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmAuditaAnexosDoContrato);

namespace {

// Indexed by mark minus one: mark 1 takes the first text and mark 4 the last. A new mark needs a
// text here and a higher limit in the legend loop of the constructor.
const char *const kLegendasAuditoria[] = {"Não anexado", "Anexado (mas não auditado)", "Auditado e Aprovado", "Auditado e Reprovado"};

} // namespace

TfrmAuditaAnexosDoContrato::TfrmAuditaAnexosDoContrato(QWidget *parent) : TfrmImpPAI(parent)
{
    setObjectName(QStringLiteral("frmAuditaAnexosDoContrato"));
    AplicaMetadados(this);
    setWindowTitle(QStringLiteral("Auditar Anexos do Contrato"));
    lblTitulo->setText(QStringLiteral("Auditar Anexos do Contrato"));
    lblTitulo->adjustSize();
    resize(1000, 560);

    // No layout places this panel inside the tab, and the same goes for m_dados; resizeEvent sets
    // their position and size.
    m_filtros = new QWidget(tbsFiltros);
    auto *form = new QFormLayout(m_filtros);
    cbbRegional = new QComboBox(m_filtros);
    cbbRegional->setObjectName(QStringLiteral("cbbRegional"));
    cbbFilialAdm = new QComboBox(m_filtros);
    cbbFilialAdm->setObjectName(QStringLiteral("cbbFilialAdm"));
    cbbFilial = new QComboBox(m_filtros);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    edtContrato = new QLineEdit(m_filtros);
    edtContrato->setObjectName(QStringLiteral("edtContrato"));
    edtContrato->setMaxLength(20);
    clbTipoArquivo = new QListWidget(m_filtros);
    clbTipoArquivo->setObjectName(QStringLiteral("clbTipoArquivo"));
    form->addRow(QStringLiteral("Regional do contrato"), cbbRegional);
    form->addRow(QStringLiteral("Filial Administrativa do contrato"), cbbFilialAdm);
    form->addRow(QStringLiteral("Filial do contrato"), cbbFilial);
    form->addRow(QStringLiteral("Nº do Contrato"), edtContrato);
    form->addRow(QStringLiteral("Tipo de Arquivo"), clbTipoArquivo);
    // The administrative branches are rebuilt first because MontaFiliais reads the key chosen in
    // that combo. In the other order the branches would be filtered by a choice that is about to
    // be replaced.
    connect(cbbRegional, &QComboBox::currentIndexChanged, this, [this] { ExecutaAcao([this] { MontaFiliaisAdm(); MontaFiliais(); }); });
    connect(cbbFilialAdm, &QComboBox::currentIndexChanged, this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });

    m_dados = new QWidget(tbsDados);
    auto *v = new QVBoxLayout(m_dados);
    v->setContentsMargins(0, 0, 0, 0);
    Modelo = new auditoria::ModeloAuditoria(this);
    // Gives the model a way to run its later reads, made as the list is scrolled, under the same
    // handling as a button click.
    Modelo->Executa = [this](const std::function<void()> &leitura) { ExecutaAcao(leitura); };
    lsvDocumentos = new QTreeView(m_dados);
    lsvDocumentos->setObjectName(QStringLiteral("lsvDocumentos"));
    lsvDocumentos->setModel(Modelo);
    lsvDocumentos->setRootIsDecorated(false);
    lsvDocumentos->setUniformRowHeights(true);
    lsvDocumentos->header()->resizeSection(colMarca, 28);
    v->addWidget(lsvDocumentos, 1);
    auto *legenda = new QHBoxLayout;
    for (int m = 1; m <= 4; ++m) {
        auto *l = new QLabel(m_dados);
        l->setPixmap(auditoria::IconeDaMarca(m).pixmap(12, 12));
        legenda->addWidget(l);
        legenda->addWidget(new QLabel(QString::fromUtf8(kLegendasAuditoria[m - 1]), m_dados));
        legenda->addSpacing(12);
    }
    legenda->addStretch();
    btnAuditar = new QPushButton(QStringLiteral("Auditar"), m_dados);
    btnAuditar->setObjectName(QStringLiteral("btnAuditar"));
    btnVerArquivos = new QPushButton(QStringLiteral("Ver Arquivos Digitais"), m_dados);
    btnVerArquivos->setObjectName(QStringLiteral("btnVerArquivos"));
    legenda->addWidget(btnAuditar);
    legenda->addWidget(btnVerArquivos);
    v->addLayout(legenda);
    connect(btnAuditar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAuditarClick(); }); });
    connect(btnVerArquivos, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnVerArquivosClick(); }); });

    MostraVisualizador = [](TfrmVerArquivosNaNuvem *viewer) { Local->MostraForm(viewer, false); };
}

// Keeps both panels 8 pixels from the sides and leaves 45 free at the bottom. A filter tab of 1000
// by 500 gives a panel of 984 by 415, from 500 - 40 - 45. The minimum of 200 by 100 prevents a
// zero or negative size while the tab is still very small.
void TfrmAuditaAnexosDoContrato::resizeEvent(QResizeEvent *e)
{
    TfrmImpPAI::resizeEvent(e);
    m_filtros->setGeometry(8, 40, qMax(200, tbsFiltros->width() - 16), qMax(100, tbsFiltros->height() - 40 - 45));
    m_dados->setGeometry(8, 8, qMax(200, tbsDados->width() - 16), qMax(100, tbsDados->height() - 8 - 45));
}

// The combos are filled in order of dependence, since each query reads the keys chosen in the
// combos before it. The lists are read again whenever the base class calls this.
void TfrmAuditaAnexosDoContrato::FormShow()
{
    TfrmImpPAI::FormShow();
    MontaRegionais();
    MontaFiliaisAdm();
    MontaFiliais();
    auto q = Local->NovaQuery(QStringLiteral("select idTipoArquivo, nmTipoArquivo from cntTipoArquivo order by nmTipoArquivo"));
    ui::MontaClb(QStringLiteral("idTipoArquivo"), QStringLiteral("nmTipoArquivo"), clbTipoArquivo, q.get(), true, true);
    cbbRegional->setFocus();
}

void TfrmAuditaAnexosDoContrato::MontaRegionais()
{
    // Filling the combo changes its current index, which would set off the connected handler and
    // rebuild the dependent combos too early. Callers therefore refill those themselves.
    QSignalBlocker b(cbbRegional);
    ui::MontaCbbNaChave(cbbRegional,
                        QStringLiteral("select R.idRegional, R.nmRegional from tbgRegional R where not R.flDesativada order by R.nmRegional"),
                        QStringLiteral("idRegional"), QStringLiteral("nmRegional"), QStringLiteral("-- TODAS AS REGIONAIS --"), 0);
}

// Key 0 stands for all regionals and switches the condition off. With regional 3 chosen, only
// administrative branches whose idRegional is 3 remain.
void TfrmAuditaAnexosDoContrato::MontaFiliaisAdm()
{
    QSignalBlocker b(cbbFilialAdm);
    ui::MontaCbbNaChave(cbbFilialAdm,
                        QStringLiteral("select F.idFilialAdministrativa, F.nmFilialAdministrativa from tbgFilialAdministrativa F"
                                       " where not F.flDesativada and (:reg = 0 or F.idRegional = :reg)"
                                       " order by F.nmFilialAdministrativa"),
                        QStringLiteral("idFilialAdministrativa"), QStringLiteral("nmFilialAdministrativa"),
                        QStringLiteral("-- TODAS AS FILIAIS ADMINISTRATIVAS DA REGIONAL SELECIONADA --"), 0,
                        {{QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbRegional)}});
}

// The join limits the list to branches the user may see, whatever the other two combos say. Both
// conditions must hold together: regional 3 with administrative branch 0 gives every visible
// branch of regional 3. No signal is blocked here because nothing in this class listens to this
// combo.
void TfrmAuditaAnexosDoContrato::MontaFiliais()
{
    ui::MontaCbbNaChave(cbbFilial,
                        QStringLiteral("select F.idFilial, F.nmFilial from tbgFilial F"
                                       " join segVisibilidadeFilial VF on VF.idFilial = F.idFilial and VF.idUsuario = :usu"
                                       " where (:reg = 0 or F.idRegional = :reg) and (:fa = 0 or F.idFilialAdministrativa = :fa)"
                                       " order by F.nmFilial"),
                        QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("-- TODAS AS FILIAIS DA REGIONAL E FILIAL ADM. --"),
                        0,
                        {{QStringLiteral("usu"), Local->idUsuario}, {QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbRegional)},
                         {QStringLiteral("fa"), ui::CbbChaveEscolhida(cbbFilialAdm)}});
}

void TfrmAuditaAnexosDoContrato::MontaQry()
{
    auditoria::FiltroAuditoria f;
    f.idUsuario = Local->idUsuario;
    f.idRegional = ui::CbbChaveEscolhida(cbbRegional);
    f.idFilial = ui::CbbChaveEscolhida(cbbFilial);
    f.cdContrato = edtContrato->text();
    f.tipos = ui::MarcadosClb(clbTipoArquivo);
    Modelo->Abre(f);
}

// The current index can stay on a row after its selection is cleared, so both are checked.
// Otherwise a button could act on a row that no longer looks chosen.
int TfrmAuditaAnexosDoContrato::LinhaEscolhida() const
{
    const QModelIndex i = lsvDocumentos->currentIndex();
    return i.isValid() && lsvDocumentos->selectionModel()->isRowSelected(i.row(), QModelIndex()) ? i.row() : -1;
}

// The model is opened with the current filters before the base class handles the same click.
void TfrmAuditaAnexosDoContrato::btnVisualizarClick()
{
    MontaQry();
    TfrmImpPAI::btnVisualizarClick();
}

// Three checks come before the questions: a row is chosen, it has a file, and it has no auditor
// yet. A no to the first question stops without writing. In the second, any answer but yes records
// a rejection, so it is not a way to cancel.
void TfrmAuditaAnexosDoContrato::btnAuditarClick()
{
    const int linha = LinhaEscolhida();
    if (linha < 0) {
        Local->MSG_OK(QStringLiteral("Selecione um anexo para ser auditado."), true);
        return;
    }
    // A contract's row can stand for an attachment type with no file; its id is then not positive
    // and there is nothing to audit.
    const int id = Modelo->Linha(linha).anexo.idArquivoAnexoContrato;
    if (id <= 0) {
        Local->MSG_OK(QStringLiteral("Não há arquivo anexado para ser auditado."), true);
        return;
    }
    if (Modelo->Linha(linha).anexo.idUsuarioAuditou > 0) {
        Local->MSG_OK(QStringLiteral("Este arquivo já foi auditado."), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja marcar este anexo como auditado?")) != mrYes)
        return;
    const bool aprovado =
        Local->MSG_SIM_NAO(QStringLiteral("Marcar esse documento como aprovado?\r\nSIM = Aprovado.  NÃO = Reprovado")) == mrYes;
    TcntArquivoAnexoContrato a;
    try {
        // The row on screen may be out of date, so the refusal that counts comes from here. Only
        // that refusal is caught; other errors pass on to the ExecutaAcao around the click.
        a = auditoria::Audita(id, aprovado);
    } catch (const db::ProcedimentoRecusado &e) {
        // Audited meanwhile from another window, or out of the user's reach.
        Local->MSG_OK(e.message(), true);
        return;
    }
    // Passes the returned record to the model for this one row, so the whole filter is not opened
    // again.
    Modelo->Auditado(linha, a, Local->Nome);
    Local->MSG_OK(QStringLiteral("Operação concluída!"));
}

void TfrmAuditaAnexosDoContrato::btnVerArquivosClick()
{
    const int linha = LinhaEscolhida();
    if (linha < 0) {
        Local->MSG_OK(QStringLiteral("Selecione um contrato."), true);
        return;
    }
    // Created without a parent and handed to MostraVisualizador; this method keeps no pointer to
    // it. The include and delete buttons are hidden, so from here they are not offered.
    auto *v = new TfrmVerArquivosNaNuvem();
    v->btnIncluirArquivo->hide();
    v->btnExcluirArquivo->hide();
    v->BucketName = Local->Armazenamento().AWS_S3_Bucket();
    v->Pasta = QStringLiteral("contrato-anexos/");
    // The search goes by contract, not by attachment, so the chosen row only tells which contract
    // to open. A row without a file works too.
    for (const auto &a : auditoria::ArquivosDoContrato(Modelo->Linha(linha).anexo.idContrato))
        v->Adiciona(a.first, a.second);
    if (MostraVisualizador)
        MostraVisualizador(v);
}
