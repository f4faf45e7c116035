/*
 * Builds a filter form with a branch list, a service list, a target folder and a contract
 * quantity, then writes one set of files per ticked branch. The constructor creates the widgets,
 * FormShow fills both lists from the database, and btnLancarClick reads them back. The row ids
 * travel in the Qt::UserRole data of the list items, while the item text of a branch also serves
 * as its name in the output call. The whole run happens inside the button click, one branch after
 * the other, and the list of written files stays in ArquivosGerados.
 */
#include "partners/telas/frmMalaDiretaSVA.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/Tag.h"
#include "partners/convenios/MalaDiretaSVA.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

QV_REGISTRA_TELA(TfrmMalaDiretaSVA);

// Each addRow appends to the inherited filter form, so the order of the statements here is the
// order of the rows on screen.
TfrmMalaDiretaSVA::TfrmMalaDiretaSVA(QWidget *parent) : TfrmImpContratoPai(QStringLiteral("Gerar Aditivo Contratual"), parent)
{
    setObjectName(QStringLiteral("frmMalaDiretaSVA"));
    SetTag(this, 106050200);
    colunasListas = 2;
    lsvFiliais = NovaCheckListComMarca("lsvFiliais", QStringLiteral("Filial:"), "chbMarcarTodasFiliais", &chbMarcarTodasFiliais,
                                       QStringLiteral("Marcar todos/nenhum"));
    lsvServicos = NovaCheckListComMarca("lsvServicos", QStringLiteral("Serviços:"), "chbMarcarTodosServicos", &chbMarcarTodosServicos,
                                        QStringLiteral("Marcar todos/nenhum"));
    auto *pasta = new QHBoxLayout;
    edtDsCaminho = new QLineEdit(this);
    edtDsCaminho->setObjectName(QStringLiteral("edtDsCaminho"));
    btnPasta = new QPushButton(QStringLiteral("..."), this);
    btnPasta->setObjectName(QStringLiteral("btnPasta"));
    pasta->addWidget(edtDsCaminho);
    pasta->addWidget(btnPasta);
    filtros->addRow(QStringLiteral("Pasta para salvar os arquivos"), pasta);
    edtQtContratos = new QSpinBox(this);
    edtQtContratos->setObjectName(QStringLiteral("edtQtContratos"));
    // A new spin box starts at 0, which btnLancarClick refuses, so the user has to enter a
    // quantity on purpose.
    edtQtContratos->setRange(0, 100000);
    filtros->addRow(QStringLiteral("Qtd Contratos (*)"), edtQtContratos);
    filtros->addRow(new QLabel(QStringLiteral("* OBS: a quantidade de páginas será o dobro da quantidade de contratos"), this));
    lblProgresso = new QLabel(QStringLiteral("Progresso:"), this);
    lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    pgbProgresso = new QProgressBar(this);
    pgbProgresso->setObjectName(QStringLiteral("pgbProgresso"));
    filtros->addRow(lblProgresso, pgbProgresso);
    btnLancar = NovoBotao("btnLancar", QStringLiteral("Lançar Arquivos"), [this] { btnLancarClick(); });
    // A cancelled dialog returns an empty string; the test then keeps the folder already in the
    // field. The field can also be typed by hand, which is why btnLancarClick checks the folder
    // again.
    connect(btnPasta, &QPushButton::clicked, this, [this] {
        const QString d = QFileDialog::getExistingDirectory(this, QStringLiteral("Pasta para salvar os arquivos"));
        if (!d.isEmpty())
            edtDsCaminho->setText(QDir::toNativeSeparators(d));
    });
}

// In the branch query a null flDesativada counts as active. A branch qualifies when it is the
// user's own one or has a row for the user in segVisibilidadeFilial; the single bound value u
// serves both places.
void TfrmMalaDiretaSVA::FormShow()
{
    TfrmImpContratoPai::FormShow();
    // The visible branches of line of business 1 and the administrative services carrying an SVA.
    PreencheClb(lsvFiliais,
                QStringLiteral("select F.idFilial, trim(F.nmFilial) as nmFilial from tbgFilial F"
                               " where F.idRamoDeAtividade = 1 and not coalesce(F.flDesativada, false)"
                               "   and (F.idFilial = (select U.idFilial from vwUsuario U where U.idUsuario = :u)"
                               "        or exists (select 1 from segVisibilidadeFilial V where V.idUsuario = :u and V.idFilial = F.idFilial))"
                               " order by F.nmFilial"),
                QStringLiteral("idFilial"), QStringLiteral("nmFilial"), {{QStringLiteral("u"), Local->idUsuario}});
    // Inactive services stay in the list and are told apart by their label: a price of 50 gives
    // "Name  (50" plus the decimals, closed by ")" or by " - inativo)". A null flAtivo falls into
    // the else branch and shows as inactive; a null price shows as zero.
    PreencheClb(lsvServicos,
                QStringLiteral("select S.idServico, trim(S.dsServico) || '  (' || to_char(coalesce(S.vlServico, 0), 'FM999G999G990D00')"
                               " || case when S.flAtivo then ')' else ' - inativo)' end as dsServico"
                               "  from cntServico S where S.flQuorvane"
                               "   and exists (select 1 from fisSVAServico L where L.idServico = S.idServico)"
                               " order by S.dsServico, S.vlServico"),
                QStringLiteral("idServico"), QStringLiteral("dsServico"));
}

// Validates from top to bottom and leaves at the first problem, before anything is cleared or
// written, so a refused click keeps the ArquivosGerados of the previous run.
void TfrmMalaDiretaSVA::btnLancarClick()
{
    // filiais and nomes are filled in the same step and must stay parallel: the loop below takes
    // the id and the name of a branch by the same index.
    QList<int> filiais, servicos;
    QStringList nomes;
    for (int i = 0; i < lsvFiliais->count(); ++i)
        if (lsvFiliais->item(i)->checkState() == Qt::Checked) {
            filiais << lsvFiliais->item(i)->data(Qt::UserRole).toInt();
            nomes << lsvFiliais->item(i)->text();
        }
    for (int i = 0; i < lsvServicos->count(); ++i)
        if (lsvServicos->item(i)->checkState() == Qt::Checked)
            servicos << lsvServicos->item(i)->data(Qt::UserRole).toInt();
    if (filiais.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Marque pelo menos uma filial na lista"), true);
        return;
    }
    if (servicos.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Marque pelo menos um serviço na lista"), true);
        return;
    }
    if (edtQtContratos->value() <= 0) {
        Local->MSG_OK(QStringLiteral("Digite a quantidade de contratos"), true);
        edtQtContratos->setFocus();
        return;
    }
    // The blank test has to come before the existence test, because QDir takes an empty path as
    // the working directory and would report it as existing.
    const QString pasta = edtDsCaminho->text().trimmed();
    if (pasta.isEmpty()) {
        Local->MSG_OK(QStringLiteral("É necessário definir a pasta onde os arquivos serão salvos."));
        edtDsCaminho->setFocus();
        return;
    }
    // The folder must already exist; it is not created here.
    if (!QDir(pasta).exists()) {
        Local->MSG_OK(QStringLiteral("A pasta definida é inválida."));
        edtDsCaminho->setFocus();
        return;
    }
    ArquivosGerados.clear();
    lblProgresso->clear();
    // The bar counts branches, not files or contracts: with 4 ticked it moves 1, 2, 3, 4. At least
    // one branch is certain at this point, which matters because a range of 0 to 0 would turn the
    // bar into a busy indicator.
    pgbProgresso->setRange(0, filiais.size());
    pgbProgresso->setValue(0);
    for (int i = 0; i < filiais.size(); ++i) {
        lblProgresso->setText(nomes.at(i));
        // A fresh query for each branch, so no SQL or parameters carry over from the one before.
        db::Query q;
        // All ticked services go into the one query of the branch, so services do not multiply the
        // passes of this loop.
        conveniados::AbreMalaDiretaSVA(q, filiais.at(i), servicos, edtQtContratos->value());
        ArquivosGerados += conveniados::GravaArquivosMalaDireta(q, QStringLiteral("MalaDiretaSVA"), pasta, nomes.at(i));
        pgbProgresso->setValue(i + 1);
    }
    Local->MSG_OK(QStringLiteral("Operação concluída!"));
}
