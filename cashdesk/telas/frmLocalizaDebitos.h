#pragma once
#include "cashdesk/telas/frmLocalizaExterno.h"

class QRadioButton;

namespace cashdesk {

// "Localizar Ordem de Serviço": funeral service orders ("OS") or component sales ("Venda"); the key of the
// row chosen is an idOS or an idVenda accordingly.
class TfrmLocalizaOS : public TfrmLocalizaExterno {
    Q_OBJECT
public:
    explicit TfrmLocalizaOS(QWidget *parent = nullptr);
    QRadioButton *rdbOS, *rdbVenda;   // the group rgFunerario
    bool ModoVenda() const;
    void Localiza() override;
};

// "Localizar Venda": funeral component sales by sale, order or person.
class TfrmLocalizaVenda : public TfrmLocalizaExterno {
    Q_OBJECT
public:
    explicit TfrmLocalizaVenda(QWidget *parent = nullptr);
    void Localiza() override;
};

// "Localizar Locação de Material": the first 100 rentals by rental code, contract or holder.
class TfrmLocalizaLocacaoMaterial : public TfrmLocalizaExterno {
    Q_OBJECT
public:
    explicit TfrmLocalizaLocacaoMaterial(QWidget *parent = nullptr);
    void Localiza() override;
};

// "Localizar Venda de Material": the first 100 material sales by sale code, contract or buyer.
class TfrmLocalizaVendaMaterial : public TfrmLocalizaExterno {
    Q_OBJECT
public:
    explicit TfrmLocalizaVendaMaterial(QWidget *parent = nullptr);
    void Localiza() override;
};

} // namespace cashdesk
