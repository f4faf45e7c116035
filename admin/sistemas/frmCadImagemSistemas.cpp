/*
 * Stores pairs of pictures, one for the login and one for the main window, with a period, a label
 * colour and a company, and offers the screen that adds and deletes them. The static functions of
 * ImagensDosSistemas do the queries, checks and procedure calls, while the form gathers the input
 * and shows the rows. Each show of the form proposes a month and reloads the companies and the
 * rows. An addition passes the two chosen paths through the checks and a re-encoding before one
 * procedure call stores both pictures, and the list is read again after a success.
 */
#include "admin/sistemas/frmCadImagemSistemas.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/Listas.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadImagemSistemas);

namespace {
// Besides being the first choice on the screen, this text is what gets stored as the company name
// when it is chosen. Changing it would give new rows another value than the ones already saved.
const QString kTodas = QStringLiteral("-- TODAS AS EMPRESAS --");
const QString kFiltro = QStringLiteral("All (*.png *.bmp *.jpg *.jpeg *.gif);;PNG (*.png);;JPG (*.jpg);;JPEG (*.jpeg);;"
                                       "BMP (*.bmp);;GIF (*.gif)");

// The picture in its own format, or empty when the file is not a picture.
QByteArray imagem(const QString &caminho)
{
    QImageReader r(caminho);
    // Asked before read(), because QImageReader reports no format once the image has been
    // consumed.
    const QByteArray formato = r.format();
    const QImage img = r.read();
    if (img.isNull())
        return QByteArray();
    QByteArray dados;
    QBuffer b(&dados);
    b.open(QIODevice::WriteOnly);
    // The picture is decoded and encoded again, not copied byte for byte. Qt reads some formats it
    // cannot write: for a GIF the first save fails and the picture is stored as PNG. A format that
    // could not be detected also becomes PNG.
    if (!img.save(&b, formato.isEmpty() ? "PNG" : formato.constData()))
        img.save(&b, "PNG");
    return dados;
}
} // namespace

QStringList ImagensDosSistemas::Empresas()
{
    db::Query q;
    q.setSQL(QStringLiteral(" select distinct nmFantasia  from tbgEmpresa where nmFantasia is not null order by nmFantasia  "));
    q.open();
    // The "all companies" entry goes in before the query's rows so that it is index 0, the one
    // MontaEmpresas selects.
    QStringList l{kTodas};
    for (q.first(); !q.eof(); q.next())
        l << q.fieldByName(QStringLiteral("nmFantasia")).asString();
    return l;
}

QList<ImagensDosSistemas::Linha> ImagensDosSistemas::Lista()
{
    db::Query q;
    q.setSQL(QStringLiteral(" Select idImagem, dtInicio, dtFim, cdCorLabels, nmFantasiaEmpresa"
                            " From segImagemSistemas Order by nmFantasiaEmpresa, idImagem"));
    q.open();
    QList<Linha> l;
    for (q.first(); !q.eof(); q.next()) {
        Linha x;
        x.idImagem = q.fieldByName(QStringLiteral("idImagem")).asInteger();
        x.empresa = q.fieldByName(QStringLiteral("nmFantasiaEmpresa")).asString();
        x.inicio = q.fieldByName(QStringLiteral("dtInicio")).asDate().toString(QStringLiteral("dd/MM/yyyy"));
        x.fim = q.fieldByName(QStringLiteral("dtFim")).asDate().toString(QStringLiteral("dd/MM/yyyy"));
        // Inclui writes either clBlack or clWhite; here everything other than clBlack, an empty
        // value included, is shown as "Branca".
        x.cor = q.fieldByName(QStringLiteral("cdCorLabels")).asString() == QLatin1String("clBlack") ? QStringLiteral("Preta")
                                                                                                   : QStringLiteral("Branca");
        l << x;
    }
    return l;
}

QPair<QDate, QDate> ImagensDosSistemas::PeriodoProposto(const QDate &d)
{
    // Goes to the first of the next month and back one day, so month lengths and leap years need
    // no table: 15/02/2024 gives 01/02/2024 to 29/02/2024.
    const QDate ini(d.year(), d.month(), 1);
    return {ini, ini.addMonths(1).addDays(-1)};
}

bool ImagensDosSistemas::Inclui(const QString &imagemLogin, const QString &imagemPrincipal, const QString &de,
                                const QString &ate, bool labelsPretas, const QString &empresa)
{
    // One message at a time: the checks stop at the first failure, and nothing is read from disk
    // or sent to the database until all four have passed.
    if (imagemLogin.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe a imagem do login"), true);
        return false;
    }
    if (imagemPrincipal.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe a imagem principal"), true);
        return false;
    }
    // An input mask left blank still yields its slashes, so the text is not empty; parsing rejects
    // it together with impossible dates such as 31/02/2024.
    const QDate inicio = QDate::fromString(de, QStringLiteral("dd/MM/yyyy"));
    if (!inicio.isValid()) {
        Local->MSG_OK(QStringLiteral("A data inicial é inválida!"), true);
        return false;
    }
    const QDate fim = QDate::fromString(ate, QStringLiteral("dd/MM/yyyy"));
    if (!fim.isValid()) {
        Local->MSG_OK(QStringLiteral("A data final é inválida!"), true);
        return false;
    }
    try {
        const QByteArray login = imagem(imagemLogin), principal = imagem(imagemPrincipal);
        // Thrown only to reach the handler below, so an unreadable picture and a failed procedure
        // end in the same message. Both pictures are converted before the call, so one bad file
        // means that neither is stored.
        if (login.isEmpty() || principal.isEmpty())
            throw std::runtime_error("imagem inválida");
        db::StoredProc sp(QStringLiteral("SPIsegImagemSistemas2"));
        sp.addParam(QStringLiteral("idImagem"), db::ParamDir::Out);
        sp.addParam(QStringLiteral("imgLogin"), db::ParamDir::In, login);
        sp.addParam(QStringLiteral("imgPrincipal"), db::ParamDir::In, principal);
        sp.addParam(QStringLiteral("dtInicio"), db::ParamDir::In, QDateTime(inicio, QTime(0, 0)));
        sp.addParam(QStringLiteral("dtFim"), db::ParamDir::In, QDateTime(fim, QTime(0, 0)));
        sp.addParam(QStringLiteral("cdCorLabels"), db::ParamDir::In,
                    labelsPretas ? QStringLiteral("clBlack") : QStringLiteral("clWhite"));
        sp.addParam(QStringLiteral("nmFantasiaEmpresa"), db::ParamDir::In, empresa);
        sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
        sp.execProc();
    } catch (const std::exception &) {
        Local->MSG_OK(QStringLiteral("Erro ao salvar as imagens!"), true);
        return false;
    }
    Local->MSG_OK(QStringLiteral("Imagens salvas com sucesso!"));
    return true;
}

void ImagensDosSistemas::Exclui(int idImagem)
{
    // No exception is caught here, so a failure reaches the caller and btnExcluirClick does not go
    // on to reload the list.
    db::StoredProc sp(QStringLiteral("SPDsegImagemSistemas"));
    sp.addParam(QStringLiteral("idImagem"), db::ParamDir::In, idImagem);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProc();
}

TfrmCadImagemSistemas::TfrmCadImagemSistemas(QWidget *parent) : TfrmSimplesBase(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Imagens dos Sistemas"));
    FechaComEsc = true;
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    // Builds a read-only box with a folder button. The box shows only the file name, while the
    // full path goes to the member passed as caminho, which Inclui later receives.
    auto escolha = [this](QLineEdit *&e, QString &caminho) {
        e = new QLineEdit(this);
        e->setReadOnly(true);
        QAction *a = e->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
        // The box pointer is captured by value because the reference parameter ends with this
        // call. The path is captured by reference and refers to a member of the form, so it lives
        // as long as the connection.
        connect(a, &QAction::triggered, this, [this, e, &caminho] {
            const QString c = QFileDialog::getOpenFileName(this, QString(), QString(), kFiltro);
            // A cancelled dialog returns an empty name and leaves the earlier choice in place.
            if (!c.isEmpty()) {
                caminho = c;
                e->setText(QFileInfo(c).fileName());
            }
        });
    };
    escolha(edtImagemLogin, CaminhoLogin);
    escolha(edtImagemPrincipal, CaminhoPrincipal);
    f->addRow(QStringLiteral("Imagem do Login (L 370 x A 470)"), edtImagemLogin);
    f->addRow(QStringLiteral("Imagem da Tela Principal (L 700 x A 400)"), edtImagemPrincipal);
    edtDe = new QLineEdit(this);
    edtAte = new QLineEdit(this);
    edtDe->setInputMask(QStringLiteral("99/99/9999"));
    edtAte->setInputMask(QStringLiteral("99/99/9999"));
    f->addRow(QStringLiteral("Data Inicio"), edtDe);
    f->addRow(QStringLiteral("Data Fim"), edtAte);
    cmbEmpresa = new QComboBox(this);
    f->addRow(QStringLiteral("Empresa"), cmbEmpresa);
    chkBlacl = new QCheckBox(QStringLiteral("Labels Pretas"), this);
    chkBlacl->setToolTip(QStringLiteral("Ao Marcar as Labels da Tela de Login ficaram na Cor Preta"));
    f->addRow(QString(), chkBlacl);
    v->addLayout(f);
    auto *h = new TLinhaDeBotoes(this, {{QStringLiteral("btnIncluir"), QStringLiteral("Incluir")},
                                        {QStringLiteral("btnExcluir"), QStringLiteral("Excluir")}});
    // Buttons are taken by position, so these indexes must follow the order of the list above.
    btnIncluir = (*h)[0];
    btnExcluir = (*h)[1];
    h->addStretch();
    v->addLayout(h);
    lsvImagens = ui::NovaListaDeLinhas(this, {QStringLiteral("Empresa"), QStringLiteral("Dta Início"), QStringLiteral("Data Fim"),
                                              QStringLiteral("Cor do Label")});
    v->addWidget(lsvImagens);
    connect(btnIncluir, &QPushButton::clicked, this, &TfrmCadImagemSistemas::btnIncluirClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmCadImagemSistemas::btnExcluirClick);
}

void TfrmCadImagemSistemas::showEvent(QShowEvent *e)
{
    TfrmSimplesBase::showEvent(e);
    // Uses the server date already held when it is valid and asks for it otherwise. Dates typed
    // before are replaced each time the form is shown.
    const auto p = ImagensDosSistemas::PeriodoProposto(Local->dtServidor.isValid() ? Local->dtServidor.date()
                                                                                   : Local->DataServidor().date());
    edtDe->setText(p.first.toString(QStringLiteral("dd/MM/yyyy")));
    edtAte->setText(p.second.toString(QStringLiteral("dd/MM/yyyy")));
    MontaEmpresas();
    MontaImagens();
}

void TfrmCadImagemSistemas::MontaEmpresas()
{
    cmbEmpresa->clear();
    cmbEmpresa->addItems(ImagensDosSistemas::Empresas());
    cmbEmpresa->setCurrentIndex(0);
}

void TfrmCadImagemSistemas::MontaImagens()
{
    lsvImagens->clear();
    for (const auto &l : ImagensDosSistemas::Lista()) {
        auto *it = new QTreeWidgetItem(lsvImagens, {l.empresa, l.inicio, l.fim, l.cor});
        // The row keeps its key out of sight in the first column; btnExcluirClick reads it back
        // from the same column and role.
        it->setData(0, Qt::UserRole, l.idImagem);
    }
}

void TfrmCadImagemSistemas::btnIncluirClick()
{
    // The list is reloaded only after a successful insert. After a failure the fields stay as
    // typed, so the user can correct them and try again.
    if (ImagensDosSistemas::Inclui(CaminhoLogin, CaminhoPrincipal, edtDe->text(), edtAte->text(), chkBlacl->isChecked(),
                                   cmbEmpresa->currentText()))
        MontaImagens();
}

void TfrmCadImagemSistemas::btnExcluirClick()
{
    QTreeWidgetItem *it = lsvImagens->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione a imagem a ser excluida."), true);
        return;
    }
    // Only the answer 6 goes on to the deletion; any other leaves the picture stored.
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir a imagem selecionada?")) != 6)
        return;
    // The key is read before MontaImagens, whose clear() deletes the item that "it" points to.
    ImagensDosSistemas::Exclui(it->data(0, Qt::UserRole).toInt());
    MontaImagens();
}
